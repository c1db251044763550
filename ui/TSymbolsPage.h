// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vk
{

class TColorPanel;
class TDialogs;
class TThemeDocument;

// The "Symbols" tab: the symbols strip of the theme, the built-in picture or
// one loaded from a file, with its colour depth and transparent colour, and the
// exchange of the transparent colour for another one.
class TSymbolsPage : public QWidget
{
    Q_OBJECT
public:
    TSymbolsPage(TThemeDocument& doc, TDialogs& dialogs, QWidget* parent = nullptr);

    // Shows every field of the document in the controls; the transparency
    // controls follow the depth. It runs no handler and leaves the strip alone.
    void showDocument();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handlers of the controls.
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void ComboBox3Change();
    void Image2MouseDown(QPoint at);
    void symtransClick();

    // The transparency controls as the symbols depth allows them.
    void showDepthState();
    void showPreview();

    TThemeDocument& m_doc;
    TDialogs& m_dialogs;

    QComboBox* ComboBox3 = nullptr;
    QCheckBox* symtrans = nullptr;
    TColorPanel* Panel4 = nullptr;
    QLabel* Label15 = nullptr;
    QPushButton* Button8 = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* m_previewGroup = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label17 = nullptr;
    QCheckBox* symbolshandheld = nullptr; // "Show as the handheld gets it"
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
};

} // namespace vk
