// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vk
{

class StripView;
class Dialogs;
class TThemeDocument;
class ThemeEdits;

// The "Symbols" tab: the symbols strip of the theme, the built-in picture or
// one loaded from a file, with its colour depth and transparent colour, and the
// exchange of the transparent colour for another one.
class SymbolsPage : public QWidget
{
    Q_OBJECT
public:
    // Every change is a step in `edits`; without them the page keeps a
    // history of its own.
    SymbolsPage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits = nullptr,
                QWidget* parent = nullptr);
    ~SymbolsPage() override;

    // Shows every field of the document in the controls; the transparency
    // controls follow the depth. It runs no handler and leaves the strip alone.
    void showDocument();

private:
    void makeControls();
    void layOut();
    void connectControls();

    // Handlers of the controls.
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void ComboBox3Change();
    void Image2MouseDown(QPoint at);

    TThemeDocument& m_doc;
    Dialogs& m_dialogs;
    std::unique_ptr<ThemeEdits> m_ownEdits;
    ThemeEdits& m_edits;

    // Controls.
    QComboBox* ComboBox3 = nullptr; // "Colors:", item index - 1 = SymbolsDepth
    // symtrans, Panel4, Label15, the preview Image2 (Label17 when there are
    // no symbols) and "Show as the handheld gets it".
    StripView* m_strip = nullptr;
    QPushButton* Button8 = nullptr; // "Exchange Color": the transparent colour for another
    QLabel* Label7 = nullptr;       // what Button8 does, beside it
    QPushButton* Button5 = nullptr; // "Load Image": the strip from a picture file
    QPushButton* Button6 = nullptr; // "Default": the built-in symbols
    QPushButton* Button7 = nullptr; // "Clear": no symbols
};

} // namespace vk
