// SPDX-License-Identifier: MIT
#include "ui/BackgroundsPage.h"

#include "document/ThemeDocument.h"
#include "platform/PathParts.h"
#include "ui/Dialogs.h"
#include "ui/TFilenameEdit.h"
#include "ui/Tbackdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QWindow>

#include <algorithm>

namespace vk
{

namespace
{

constexpr int kRowHeight = 18;
constexpr int kColumnWidths[] = {101, 50, 53, 52, 47};
constexpr QRect kGridPlace(8, 40, 325, 160);

// Shows a stored value in its drop-down; a value the list does not hold
// leaves no item chosen.
void showListValue(QComboBox* list, int value)
{
    list->setCurrentIndex(value < list->count() ? value : -1);
}

void takeListValue(const QComboBox* list, std::uint8_t& field)
{
    if (list->currentIndex() >= 0)
        field = std::uint8_t(list->currentIndex());
}

} // namespace

BackgroundsPage::BackgroundsPage(TThemeDocument& doc, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs),
      m_dialog(std::make_unique<Tbackdialog>(dialogs))
{
    makeControls();
    makeGrid();
    makeButtons();
    setTabOrder(ComboBox1, backdither);
    setTabOrder(backdither, backGrid);
    setTabOrder(backGrid, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    connectControls();
    showDocument();
}

void BackgroundsPage::makeControls()
{
    auto* colorsLabel = new QLabel(tr("Colors:"), this);
    colorsLabel->move(8, 12);
    colorsLabel->adjustSize();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(depthListItems(kDepth4Gray));
    ComboBox1->setGeometry(64, 8, 145, 24);
    colorsLabel->setBuddy(ComboBox1);
    backdither = new QCheckBox(tr("Dither"), this);
    backdither->setObjectName(QStringLiteral("backdither"));
    backdither->setToolTip(tr("Reduce the background pictures to their colors by error "
                              "diffusion instead of the nearest color (not at 65k colors)"));
    // As large as the desktop's font needs, and no smaller than the page's
    // own geometry.
    const QSize dither = backdither->sizeHint().expandedTo(QSize(110, 20));
    backdither->setGeometry(220, 20 - dither.height() / 2, dither.width(), dither.height());

    // Seen only while the grid, which lies over it, is hidden.
    Label3 = new QLabel(tr("No backgrounds"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(kGridPlace);
    Label3->setAlignment(Qt::AlignCenter);
}

void BackgroundsPage::makeGrid()
{
    backGrid = new QTableWidget(this);
    backGrid->setObjectName(QStringLiteral("backGrid"));
    backGrid->setGeometry(kGridPlace);
    backGrid->setColumnCount(5);
    backGrid->setHorizontalHeaderLabels(
        {tr("Image"), tr("Set"), tr("Page"), tr("Start"), tr("End")});
    backGrid->verticalHeader()->hide();
    backGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    backGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    backGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = backGrid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    for (int column = 0; column < 5; ++column)
        backGrid->setColumnWidth(column, kColumnWidths[column]);
    backGrid->setShowGrid(true);
    backGrid->setWordWrap(false);
    backGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    backGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    backGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    backGrid->setTabKeyNavigation(false);
}

void BackgroundsPage::makeButtons()
{
    Button2 = new QPushButton(tr("Add"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(8, 208, 75, 25);
    Button3 = new QPushButton(tr("Edit"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(88, 208, 75, 25);
    Button4 = new QPushButton(tr("Delete"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(168, 208, 75, 25);
}

void BackgroundsPage::connectControls()
{
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &BackgroundsPage::ComboBox1Change);
    connect(backdither, &QCheckBox::clicked, this, &BackgroundsPage::backditherClick);
    connect(Button2, &QPushButton::clicked, this, &BackgroundsPage::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &BackgroundsPage::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &BackgroundsPage::Button4Click);
    // A double click on an entry edits it, as Edit does for the selected row.
    connect(backGrid, &QTableWidget::cellDoubleClicked, this, [this] { Button3Click(); });
    // In the grid, Enter edits the current entry and Delete removes it.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        connect(new QShortcut(QKeySequence(key), backGrid, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, &BackgroundsPage::Button3Click);
    connect(
        new QShortcut(QKeySequence(Qt::Key_Delete), backGrid, nullptr, nullptr, Qt::WidgetShortcut),
        &QShortcut::activated, this, &BackgroundsPage::Button4Click);
}

BackgroundsPage::~BackgroundsPage() = default;

Tbackdialog& BackgroundsPage::backdialog()
{
    return *m_dialog;
}

void BackgroundsPage::showDocument()
{
    {
        const QSignalBlocker blocker(ComboBox1);
        const int depth = m_doc.BackDepth;
        ComboBox1->setCurrentIndex(depth >= 0 && depth < ComboBox1->count() ? depth : -1);
    }
    backdither->setChecked(m_doc.BackDither);
    RefreshBackgroundGrid();
    // A theme shown anew starts on its first entry, so that Edit and Delete
    // act on it.
    if (!m_doc.Backgrounds.isEmpty())
        backGrid->selectRow(0);
}

void BackgroundsPage::ComboBox1Change(int index)
{
    if (index >= 0)
        m_doc.BackDepth = index;
}

void BackgroundsPage::backditherClick(bool checked)
{
    m_doc.BackDither = checked;
}

int BackgroundsPage::selectedEntry() const
{
    const QModelIndexList rows = backGrid->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.constFirst().row();
    return row >= 0 && row < m_doc.Backgrounds.size() ? row : -1;
}

void BackgroundsPage::RefreshBackgroundGrid()
{
    const QList<BackgroundData>& list = m_doc.Backgrounds;
    const int selected = backGrid->selectionModel()->selectedRows().isEmpty()
                             ? -1
                             : backGrid->selectionModel()->selectedRows().constFirst().row();
    if (list.isEmpty()) {
        backGrid->setRowCount(0);
        backGrid->hide();
        Label3->show();
        return;
    }
    Label3->hide();
    backGrid->show();
    backGrid->setRowCount(int(list.size()));
    for (int k = 0; k < list.size(); ++k) {
        const BackgroundData& entry = list[k];
        const QString texts[5] = {
            fileNamePart(entry.ImageFile),
            entry.SetIndex >= 2 ? tr("both") : QString::number(entry.SetIndex + 1),
            entry.PageIndex >= 4 ? tr("all") : QString::number(entry.PageIndex + 1),
            QString::number(entry.StartHour),
            QString::number(entry.EndHour),
        };
        for (int column = 0; column < 5; ++column) {
            QTableWidgetItem* cell = backGrid->item(k, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                backGrid->setItem(k, column, cell);
            }
            cell->setText(texts[column]);
        }
        backGrid->item(k, 0)->setToolTip(entry.ImageFile);
    }
    // The selection stays on its row, or on the last one when the list became
    // shorter than that.
    if (selected >= 0)
        backGrid->selectRow(std::min(selected, int(list.size()) - 1));
}

void BackgroundsPage::StoreBackgroundEntry(int index)
{
    if (index < 0 || index >= m_doc.Backgrounds.size())
        return;
    BackgroundData& entry = m_doc.Backgrounds[index];
    entry.ImageFile = m_dialog->FilenameEdit1->text();
    takeListValue(m_dialog->ComboBox1, entry.SetIndex);
    takeListValue(m_dialog->ComboBox2, entry.PageIndex);
    takeListValue(m_dialog->ComboBox3, entry.StartHour);
    takeListValue(m_dialog->ComboBox4, entry.EndHour);
}

void BackgroundsPage::prepareDialog()
{
    const QSize size = m_doc.backgroundSize();
    m_dialog->RequiredWidth = size.width();
    m_dialog->RequiredHeight = size.height();
    m_dialog->PreviewDepth = m_doc.BackDepth;
    m_dialog->PreviewDither = m_doc.BackDither;
    m_dialog->ProjectFolder = m_doc.FileName.isEmpty() ? QString() : folderPart(m_doc.FileName);
}

int BackgroundsPage::showDialog()
{
    // Centred over the editor's window, and kept above it by the desktop.
    QWidget* owner = window();
    if (owner && owner != this && owner->isVisible()) {
        m_dialog->winId();
        if (QWindow* handle = m_dialog->windowHandle())
            handle->setTransientParent(owner->windowHandle());
        const QPoint centre = owner->frameGeometry().center();
        m_dialog->move(centre.x() - m_dialog->width() / 2, centre.y() - m_dialog->height() / 2);
    }
    return m_dialogs.runModal(*m_dialog);
}

void BackgroundsPage::Button2Click()
{
    Tbackdialog& dialog = *m_dialog;
    // The file name is kept from the dialog's last use.
    dialog.ComboBox1->setCurrentIndex(2); // both sets
    dialog.ComboBox2->setCurrentIndex(4); // all pages
    dialog.ComboBox3->setCurrentIndex(0);
    dialog.ComboBox4->setCurrentIndex(24);
    prepareDialog();
    if (showDialog() != QDialog::Accepted)
        return;
    m_doc.Backgrounds.append(BackgroundData{});
    const int index = int(m_doc.Backgrounds.size()) - 1;
    StoreBackgroundEntry(index);
    RefreshBackgroundGrid();
    backGrid->selectRow(index);
}

void BackgroundsPage::Button3Click()
{
    const int index = selectedEntry();
    if (index < 0)
        return;
    Tbackdialog& dialog = *m_dialog;
    const BackgroundData& entry = m_doc.Backgrounds[index];
    showListValue(dialog.ComboBox1, entry.SetIndex);
    showListValue(dialog.ComboBox2, entry.PageIndex);
    showListValue(dialog.ComboBox3, entry.StartHour);
    showListValue(dialog.ComboBox4, entry.EndHour);
    dialog.FilenameEdit1->setText(entry.ImageFile);
    prepareDialog();
    if (showDialog() != QDialog::Accepted)
        return;
    StoreBackgroundEntry(index);
    RefreshBackgroundGrid();
}

void BackgroundsPage::Button4Click()
{
    const int index = selectedEntry();
    if (index < 0)
        return;
    m_doc.Backgrounds.removeAt(index);
    RefreshBackgroundGrid();
}

} // namespace vk
