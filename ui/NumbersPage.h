// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vk
{

class StripView;
class ColorPanel;
class Dialogs;
class TThemeDocument;
class ThemeEdits;

// The "Numbers" tab: the digit strip of the theme, drawn from a scalable font
// with a size, an offset and two colours, or loaded from a picture file; and
// the colour depth and transparent colour the build gives the digits.
class NumbersPage : public QWidget
{
    Q_OBJECT
public:
    // Every change is a step in `edits`; without them the page keeps a
    // history of its own.
    NumbersPage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits = nullptr,
                QWidget* parent = nullptr);
    ~NumbersPage() override;

    // Shows every field of the document in the controls. It runs no handler and
    // draws nothing: the strip stays the one the document holds.
    void showDocument();

private:
    void makeControls();
    void layOut();
    void connectControls();

    // Handlers of the controls.
    void FontComboBox1Change();
    void SpinEdit1Change(QSpinBox* sender);
    // Panel2 (the digits' colour) and Panel3 (their background).
    void Panel2Click(ColorPanel* panel, WinColor TThemeDocument::*field);
    void ComboBox2Change();
    void Image1MouseDown(QPoint at);
    void loadbuttonClick();
    void Button10Click();
    void Button1Click();

    // The font drop-down, and with it the enabled state of the spin fields.
    void showFont();
    void setSpinFieldsEnabled(bool enabled);

    TThemeDocument& m_doc;
    Dialogs& m_dialogs;
    std::unique_ptr<ThemeEdits> m_ownEdits;
    ThemeEdits& m_edits;
    // The font name the drop-down last showed. The spin fields follow a change
    // of it: enabled when a font is chosen, disabled when it becomes empty, and
    // left as they are while it stays empty (so they start enabled).
    QString m_shownFont;

    // Controls.
    QComboBox* ComboBox2 = nullptr;     // "Colors:", item index - 1 = NumbersDepth
    ColorPanel* Panel2 = nullptr;       // "T:", the digits' colour: NumbersFrontColor
    ColorPanel* Panel3 = nullptr;       // "B:", their background: NumbersBackColor
    QComboBox* FontComboBox1 = nullptr; // "Font:", scalable fonts: NumbersFont
    QSpinBox* SpinEdit1 = nullptr;      // "Size:": NumbersSize
    QSpinBox* SpinEdit2 = nullptr;      // "Move:" left and right: NumbersXMove
    QSpinBox* SpinEdit3 = nullptr;      // up and down: NumbersYMove
    QLabel* Image4 = nullptr;           // the left-right arrow before SpinEdit2
    QLabel* Image5 = nullptr;           // the up-down arrow before SpinEdit3
    // usetrans, Panel1, Label11, the preview Image1 (Label10 when there are
    // no digits) and "Show as the handheld gets it".
    StripView* m_strip = nullptr;
    QPushButton* loadbutton = nullptr; // "Load Image": the strip from a picture file
    QPushButton* Button10 = nullptr;   // "Save Image": the strip into a bitmap file
    QPushButton* Button1 = nullptr;    // "Clear": no digits
};

} // namespace vk
