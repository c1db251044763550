// SPDX-License-Identifier: MIT
#include "ui/ThemePage.h"

#include "document/ThemeDocument.h"
#include "ui/ColorPanel.h"
#include "ui/Dialogs.h"
#include "ui/FieldLabels.h"
#include "ui/RunCommand.h"
#include "ui/TextFit.h"
#include "ui/ThemeEdits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace vk
{

namespace
{

// The typing limit of a name field holds for typing only: a longer text
// from a project file is shown and kept whole, and the field refuses only
// typing that would make it longer still. Qt's own limit would cut it.
void keepTypingLimit(QLineEdit* edit, int limit)
{
    edit->setMaxLength(std::max<int>(limit, edit->text().size()));
}

void showLimitedText(QLineEdit* edit, const QString& text, int limit)
{
    edit->setMaxLength(std::max<int>(limit, text.size()));
    edit->setText(text);
}

} // namespace

ThemePage::ThemePage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_dialogs(dialogs),
      m_ownEdits(edits ? nullptr : std::make_unique<ThemeEdits>(doc)),
      m_edits(edits ? *edits : *m_ownEdits)
{
    makeControls();
    connectControls();
    showDocument();
}

ThemePage::~ThemePage() = default;

QList<ThemePage::PanelPlace> ThemePage::panelPlaces()
{
    // The row "Back", then the row "Text".
    return {
        {&ThemePage::Panel5, "Panel5", 0, 0, &TThemeDocument::ColorB, tr("Normal back color")},
        {&ThemePage::Panel6, "Panel6", 0, 1, &TThemeDocument::ColorBI, tr("Selected back color")},
        {&ThemePage::Panel7, "Panel7", 1, 0, &TThemeDocument::ColorF, tr("Normal text color")},
        {&ThemePage::Panel8, "Panel8", 1, 1, &TThemeDocument::ColorFI, tr("Selected text color")},
    };
}

void ThemePage::makeControls()
{
    makeNameFields();
    makeColorGroup();
    CheckBox3 = new QCheckBox(tr("&Handera high resolution theme"), this);
    CheckBox3->setObjectName("CheckBox3");
    CheckBox3->setGeometry(8, 176, 217, 17);
    CheckBox3->adjustSize();
}

void ThemePage::makeNameFields()
{
    // Each at (80, y), 305 x 21, and its label at (8, y + 4).
    // Their typing limits are set as the document is shown.
    const auto field = [this](const char* name, int y, const QString& text, const char* labelName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(80, y, 305, 21);
        placeLabel(text, this, {8, y + 4}, edit)->setObjectName(labelName);
        return edit;
    };
    Edit1 = field("Edit1", 8, tr("&Name:"), "Label1");
    Edit2 = field("Edit2", 40, tr("&Info:"), "Label2");
}

void ThemePage::makeColorGroup()
{
    auto* group = new QGroupBox(tr("Default text color"), this);
    group->setObjectName("GroupBox2"); // Panel5..Panel8 under "Normal" and "Selected"
    QLabel* normal = placeLabel(tr("Normal"), group, {64, 20});
    QLabel* selected = placeLabel(tr("Selected"), group, {119, 20});
    QLabel* back = placeLabel(tr("Back"), group, {16, 44});
    QLabel* text = placeLabel(tr("Text"), group, {16, 68});
    // The columns at x 64 and 120, or further right where a label's text
    // needs the room.
    const int first = std::max(rightOf(back, 64), rightOf(text, 64));
    const int second = std::max(120, first + std::max(41, normal->width()) + 8);
    normal->move(first, normal->y());
    selected->move(second - 1, selected->y()); // a pixel left of its column, as designed
    group->setGeometry(8, 72, std::max(241, selected->geometry().right() + 16), 89);

    for (const PanelPlace& p : panelPlaces()) {
        auto* panel = new ColorPanel(group);
        panel->setObjectName(p.name);
        panel->setGeometry(p.column == 0 ? first : second, 40 + 24 * p.row, 41, 17);
        panel->setAccessibleName(p.spoken);
        this->*p.panel = panel;
    }
}

void ThemePage::connectControls()
{
    // Typing is one step until the field loses the focus.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_edits.recordTyping(Edit1, tr("Change name"), [&] { m_doc.Name = t; });
        keepTypingLimit(Edit1, kNameTypingLimit);
    });
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_edits.recordTyping(Edit2, tr("Change info"), [&] { m_doc.Description = t; });
        keepTypingLimit(Edit2, kDescriptionTypingLimit);
    });
    for (const PanelPlace& p : panelPlaces()) {
        ColorPanel* panel = this->*p.panel;
        const auto field = p.field;
        connect(panel, &ColorPanel::clicked, this, [this, panel, field] {
            runCommand(m_dialogs, this, [&] { Panel5Click(panel, field); });
        });
    }
    // Only a change by the user runs the resolution change; a load that
    // changes it only shows the new state.
    connect(CheckBox3, &QCheckBox::clicked, this, [this](bool checked) {
        runCommand(m_dialogs, this, [&] { CheckBox3Click(checked); });
    });
}

void ThemePage::showDocument()
{
    showLimitedText(Edit1, m_doc.Name, kNameTypingLimit);
    showLimitedText(Edit2, m_doc.Description, kDescriptionTypingLimit);
    Panel5->setColor(m_doc.ColorB);
    Panel6->setColor(m_doc.ColorBI);
    Panel7->setColor(m_doc.ColorF);
    Panel8->setColor(m_doc.ColorFI);
    CheckBox3->setChecked(m_doc.HighResolution);
}

void ThemePage::focusName()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

void ThemePage::Panel5Click(ColorPanel* panel, WinColor TThemeDocument::*field)
{
    const std::optional<WinColor> chosen = m_dialogs.chooseColor(this, m_doc.*field);
    if (!chosen)
        return;
    m_edits.record(tr("Change default text color"), [&] { m_doc.*field = *chosen; });
    panel->setColor(*chosen);
}

void ThemePage::CheckBox3Click(bool checked)
{
    m_edits.record(tr("Change Handera resolution"), [&] { m_doc.SetHighResolution(checked); });
    emit resolutionChanged();
}

} // namespace vk
