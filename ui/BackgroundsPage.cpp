// SPDX-License-Identifier: MIT
#include "ui/BackgroundsPage.h"

#include "document/ThemeDocument.h"
#include "platform/PathParts.h"
#include "ui/Dialogs.h"
#include "ui/FieldLabels.h"
#include "ui/TFilenameEdit.h"
#include "ui/Tbackdialog.h"
#include "ui/TextFit.h"
#include "ui/ThemeEdits.h"
#include "ui/WindowPlacement.h"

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

// Shows a theme document's background entries and colour settings, and turns the user's input into
// changes to that document. The constructor builds the controls, connects them and then fills them
// from the document. Adding and editing share one long-lived dialog: it is loaded with an entry,
// run modally, and read back only when accepted. The handlers make their changes inside functions
// handed to the edit history, and those that change the list then refill the grid. Grid row k
// stands for Backgrounds[k], so a selected row doubles as an index into the list.
constexpr int kRowHeight = 18;
constexpr QRect kGridPlace(8, 40, 325, 160);

} // namespace

// The edits come from the caller or from m_ownEdits, never both. m_ownEdits is declared before
// m_edits in the class, and must stay so: members are initialized in declaration order, and the
// reference may bind to what m_ownEdits holds.
BackgroundsPage::BackgroundsPage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits,
                                 QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs),
      m_ownEdits(edits ? nullptr : std::make_unique<ThemeEdits>(doc)),
      m_edits(edits ? *edits : *m_ownEdits), m_dialog(std::make_unique<Tbackdialog>(dialogs))
{
    makeControls();
    makeGrid();
    makeButtons();
    // Each call puts its second control right after its first, so the chain is built from the
    // front and needs all the controls to exist.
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
    ComboBox1 = new ChoiceList(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(depthListItems(kDepth4Gray));
    QLabel* colorsLabel = placeLabel(tr("&Colors:"), this, {8, 12}, ComboBox1);
    ComboBox1->setGeometry(rightOf(colorsLabel, 64), 8, 145, 24);
    backdither = new QCheckBox(tr("Dither"), this);
    backdither->setObjectName(QStringLiteral("backdither"));
    backdither->setToolTip(tr("Reduce the background pictures to their colors by error "
                              "diffusion instead of the nearest color (not at 65k colors)"));
    // As large as the desktop's font needs, and no smaller than the page's
    // own geometry.
    const QSize dither = backdither->sizeHint().expandedTo(QSize(110, 20));
    // At least 220 from the left, or 12 past the list's right edge if that is further. A list at x
    // 64, 145 wide, ends at pixel 208, which gives the same 220. The box is centred on y 20, the
    // middle of the 24 pixel high list at y 8.
    backdither->setGeometry(std::max(220, ComboBox1->geometry().right() + 12),
                            20 - dither.height() / 2, dither.width(), dither.height());

    // Seen only while the grid, which lies over it, is hidden.
    Label3 = new QLabel(tr("No backgrounds"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(kGridPlace);
    Label3->setAlignment(Qt::AlignCenter);
}

void BackgroundsPage::makeGrid()
{
    // Made after Label3, because siblings created later are stacked on top.
    backGrid = new QTableWidget(this);
    backGrid->setObjectName(QStringLiteral("backGrid"));
    backGrid->setGeometry(kGridPlace);
    const QList<GridColumn> columns = gridColumns();
    backGrid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const GridColumn& column : columns)
        titles.append(column.title);
    backGrid->setHorizontalHeaderLabels(titles);
    backGrid->verticalHeader()->hide();
    // A style's own minimum can be larger than 18 pixels, so the minimum is set along with the
    // default height.
    backGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    backGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    backGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = backGrid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    for (int column = 0; column < columns.size(); ++column)
        backGrid->setColumnWidth(column, columns[column].width);
    backGrid->setShowGrid(true);
    backGrid->setWordWrap(false);
    backGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With whole rows and single selection, selectedRows() holds one row at most; selectedEntry()
    // relies on that by taking the first.
    backGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    backGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of stepping through its cells.
    backGrid->setTabKeyNavigation(false);
    backGrid->setAccessibleName(tr("Backgrounds"));
    backGrid->setAccessibleDescription(
        tr("Each row a background: its picture, set, page, first and last hour"));
}

void BackgroundsPage::makeButtons()
{
    Button2 = new QPushButton(tr("Add"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(tr("Edit"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(tr("Delete"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    // At 8, 88 and 168, 75 x 25 each, while their texts fit.
    int x = 8;
    for (QPushButton* button : {Button2, Button3, Button4}) {
        button->setGeometry(QRect(QPoint(x, 208), sizeForText(button, QSize(75, 25))));
        // right() is the last pixel inside the button, so 6 more leaves a gap of 5: 8 + 75 - 1 + 6
        // = 88. A button widened for its text pushes the following ones along.
        x = button->geometry().right() + 6;
    }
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
    // The widget context limits the key to the grid's own focus, so Delete pressed in another
    // control removes no entry.
    connect(
        new QShortcut(QKeySequence(Qt::Key_Delete), backGrid, nullptr, nullptr, Qt::WidgetShortcut),
        &QShortcut::activated, this, &BackgroundsPage::Button4Click);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them.
BackgroundsPage::~BackgroundsPage() = default;

Tbackdialog& BackgroundsPage::backdialog()
{
    return *m_dialog;
}

void BackgroundsPage::showDocument(bool keepSelection)
{
    {
        // currentIndexChanged also fires for changes made by code; unblocked, showing a document
        // would record a step through ComboBox1Change.
        const QSignalBlocker blocker(ComboBox1);
        const int depth = m_doc.BackDepth;
        // A depth outside the list leaves the box with no choice and the document's value as it
        // is.
        ComboBox1->setCurrentIndex(depth >= 0 && depth < ComboBox1->count() ? depth : -1);
    }
    // Needs no blocker: setChecked() does not emit clicked, the signal backditherClick is
    // connected to.
    backdither->setChecked(m_doc.BackDither);
    RefreshBackgroundGrid();
    // A theme shown anew starts on its first entry, so that Edit and Delete
    // act on it (an empty grid has no row, and selects nothing).
    if (!keepSelection || selectedEntry() < 0)
        backGrid->selectRow(0);
}

void BackgroundsPage::ComboBox1Change(int index)
{
    // An index of -1 means no item is chosen and must not be stored as a depth.
    if (index >= 0)
        m_edits.record(tr("Change background colors"), [&] { m_doc.BackDepth = index; });
}

void BackgroundsPage::backditherClick(bool checked)
{
    m_edits.record(tr("Change dithering"), [&] { m_doc.BackDither = checked; });
}

// The one definition of the columns: makeGrid() takes titles and widths from it,
// RefreshBackgroundGrid() the cell texts. The lambdas must stay without captures to convert to
// plain function pointers.
QList<BackgroundsPage::GridColumn> BackgroundsPage::gridColumns()
{
    return {
        {tr("Image"), 101, [](const BackgroundData& e) { return fileNamePart(e.ImageFile); }},
        {tr("Set"), 50,
         [](const BackgroundData& e) {
             // Stored from 0 but shown from 1: 0 gives "1", 1 gives "2", and 2 or more gives
             // "both".
             return e.SetIndex >= 2 ? tr("both") : QString::number(e.SetIndex + 1);
         }},
        {tr("Page"), 53,
         [](const BackgroundData& e) {
             // Likewise 0 to 3 give "1" to "4", and 4 or more gives "all".
             return e.PageIndex >= 4 ? tr("all") : QString::number(e.PageIndex + 1);
         }},
        {tr("Start"), 52, [](const BackgroundData& e) { return QString::number(e.StartHour); }},
        {tr("End"), 47, [](const BackgroundData& e) { return QString::number(e.EndHour); }},
    };
}

int BackgroundsPage::selectedEntry() const
{
    const QModelIndexList rows = backGrid->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.constFirst().row();
    // The row is checked against the document, since the list may have become shorter than a grid
    // not yet refilled. Callers use the result as an index without another check.
    return row >= 0 && row < m_doc.Backgrounds.size() ? row : -1;
}

void BackgroundsPage::RefreshBackgroundGrid()
{
    const QList<BackgroundData>& list = m_doc.Backgrounds;
    // Read before the row count changes, because removing rows takes their selection with them.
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
    // Rows that remain keep their cells, which are reused below; only new rows lack items. The
    // table owns the items given to it.
    backGrid->setRowCount(int(list.size()));
    const QList<GridColumn> columns = gridColumns();
    for (int k = 0; k < list.size(); ++k) {
        const BackgroundData& entry = list[k];
        for (int column = 0; column < columns.size(); ++column) {
            QTableWidgetItem* cell = backGrid->item(k, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                backGrid->setItem(k, column, cell);
            }
            cell->setText(columns[column].text(entry));
        }
        // The cell shows only the file name, so the tool tip gives the whole stored path.
        backGrid->item(k, 0)->setToolTip(entry.ImageFile);
    }
    // The selection stays on its row, or on the last one when the list became
    // shorter than that.
    if (selected >= 0)
        backGrid->selectRow(std::min(selected, int(list.size()) - 1));
}

// Changes the document without recording a step itself, so Button3Click calls it from inside one.
// The index is not checked here.
void BackgroundsPage::StoreBackgroundEntry(int index)
{
    m_doc.Backgrounds[index] = m_dialog->entry();
}

// Runs before each showing, because the dialog outlives the values it is given: size, depth,
// dithering and project name may have changed since its last use.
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
    // Centred over the editor's window, kept above it by the desktop, and
    // inside the screen's available area.
    QWidget* owner = window();
    if (owner && owner != this && owner->isVisible()) {
        // Asking for the id creates the native window, without which windowHandle() would be null
        // before the first showing and no transient parent could be set.
        m_dialog->winId();
        if (QWindow* handle = m_dialog->windowHandle())
            handle->setTransientParent(owner->windowHandle());
        centreWindowOver(m_dialog.get(), owner);
    }
    return m_dialogs.runModal(*m_dialog);
}

void BackgroundsPage::Button2Click()
{
    addBackground();
}

void BackgroundsPage::addBackground(const QString& picture)
{
    // A new entry's presets: both sets, all pages, all day. Without a
    // picture, the file name is kept from the dialog's last use.
    m_dialog->setEntry(
        BackgroundData{.ImageFile = picture.isEmpty() ? m_dialog->entry().ImageFile : picture});
    prepareDialog();
    if (showDialog() != QDialog::Accepted)
        return;
    // The size before appending is the new entry's index: with three entries, the new one is
    // number 3. Its row can be selected only after the refill has made it.
    const int index = int(m_doc.Backgrounds.size());
    m_edits.record(tr("Add background"), [&] { m_doc.Backgrounds.append(m_dialog->entry()); });
    RefreshBackgroundGrid();
    backGrid->selectRow(index);
}

void BackgroundsPage::Button3Click()
{
    // Double click and Enter also lead here, so having no selection is an ordinary case.
    const int index = selectedEntry();
    if (index < 0)
        return;
    m_dialog->setEntry(m_doc.Backgrounds[index]);
    prepareDialog();
    if (showDialog() != QDialog::Accepted)
        return;
    m_edits.record(tr("Edit background"), [&] { StoreBackgroundEntry(index); });
    RefreshBackgroundGrid();
}

void BackgroundsPage::Button4Click()
{
    const int index = selectedEntry();
    if (index < 0)
        return;
    m_edits.record(tr("Delete background"), [&] { m_doc.Backgrounds.removeAt(index); });
    // The selection stays on the same row number, now the following entry. After deleting index 2
    // of three entries, min(2, 1) selects row 1.
    RefreshBackgroundGrid();
}

} // namespace vk
