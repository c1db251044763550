// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;

namespace vk
{

class ColorPanel;
class Dialogs;
class TThemeDocument;
class ThemeEdits;

// The "Theme" tab: the theme's name and info text, its four default text
// colours and whether it is a high resolution (Handera) theme.
class ThemePage : public QWidget
{
    Q_OBJECT
public:
    // Every change is a step in `edits`; without them the page keeps a
    // history of its own.
    ThemePage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits = nullptr,
              QWidget* parent = nullptr);
    ~ThemePage() override;

    // Shows the document's fields in the controls; runs no handler.
    void showDocument();
    // Puts the keyboard focus on the Name field.
    void focusName();

signals:
    // The user switched the resolution, which changes what the other pages
    // show (digits, symbols, depths): the window shows the whole document.
    void resolutionChanged();

private:
    // One of the four colour panels: where it stands, what it says to a
    // screen reader and which colour of the document it shows.
    struct PanelPlace {
        ColorPanel* ThemePage::*panel;
        const char* name;
        int row;    // 0: "Back", 1: "Text"
        int column; // 0: "Normal", 1: "Selected"
        WinColor TThemeDocument::*field;
        QString spoken; // the column's and the row's label in one
    };
    // In reading order, which is the order of Tab.
    static QList<PanelPlace> panelPlaces();

    void makeControls();
    void makeNameFields();
    void makeColorGroup();
    void connectControls();

    // Handlers of the controls.
    // Panel5..Panel8: chooses the colour of `field`, which `panel` shows.
    void Panel5Click(ColorPanel* panel, WinColor TThemeDocument::*field);
    void CheckBox3Click(bool checked);

    TThemeDocument& m_doc;
    Dialogs& m_dialogs;
    std::unique_ptr<ThemeEdits> m_ownEdits;
    ThemeEdits& m_edits;

    // Controls.
    QLineEdit* Edit1 = nullptr;     // "Name:": Name, typed up to 30 characters
    QLineEdit* Edit2 = nullptr;     // "Info:": Description, typed up to 128 characters
    ColorPanel* Panel5 = nullptr;   // default text colours, back, normal: ColorB
    ColorPanel* Panel6 = nullptr;   // back, selected: ColorBI
    ColorPanel* Panel7 = nullptr;   // text, normal: ColorF
    ColorPanel* Panel8 = nullptr;   // text, selected: ColorFI
    QCheckBox* CheckBox3 = nullptr; // "Handera high resolution theme": HighResolution
};

} // namespace vk
