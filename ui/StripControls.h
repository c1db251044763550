// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"
#include "ui/Dialogs.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace vk
{

class ColorPanel;
class TThemeDocument;
class ThemeEdits;

// A push button of a page, named for tests to find.
QPushButton* makeButton(const char* name, const QString& text, QWidget* parent);

// The colour depth list of a strip: "Use colors set in Orvella", then the
// four depths; item n is the colour depth index n - 1.
QComboBox* makeStripDepthList(const char* name, QWidget* parent);

// The "Preview" group of a strip page: the strip shown unscaled from the
// group's top-left corner, so that a position in the picture label is a
// pixel of the strip, over the label that says there is none. `mouse`
// receives the picture label's events.
struct StripPreview {
    QGroupBox* group;
    QLabel* picture;
    QLabel* none;
};
StripPreview makeStripPreview(QWidget* parent, const char* pictureName, const char* noneName,
                              const QString& noneText, QObject* mouse);

// The open (`open`) or save dialog of a strip page, with no file name
// preset: pictures of every kind the program reads to open, Windows bitmaps
// to save.
FileDialogRequest stripBitmapRequest(const QString& dialog, const QString& title, bool open);

// The check box "Show as the handheld gets it" of a strip page. It only
// changes what the preview shows; nothing of it is kept in the theme.
QCheckBox* makeHandheldViewBox(const char* name, QWidget* parent);

// A strip as the handheld gets it: every pixel reduced to the colour depth
// and shown as the colour of its pixel value, exactly as the build encodes
// it; with a transparent colour (not at one bit per pixel), the pixels that
// the handheld leaves out show the checkerboard.
QImage handheldStrip(const QImage& strip, int depth, bool transparent, WinColor transparentColor);

// Shows a strip unscaled in its preview label while it is present, and the
// "No ..." label in its place otherwise.
void showStripPreview(QLabel* preview, QLabel* none, const QImage& strip, bool present);

// Shows a strip's transparency flag and sets its controls for the colour
// depth. At one bit per pixel the clock draws the strip in colours of its
// own, so the user cannot ask for a transparent colour there: the check box
// is disabled, the swatch and its hint hidden. Only showing: the flag is the
// document's, and only the user's choice of depth clears it.
void showTransparencyControls(int depth, bool transparent, QCheckBox* check, QWidget* swatch,
                              QWidget* hint);

// What of the document a strip page edits: the strip, its depth, whether and
// which colour is transparent, and whether the strip is part of the theme.
struct StripFields {
    QImage TThemeDocument::*image;
    int TThemeDocument::*depth;
    bool TThemeDocument::*transparent;
    WinColor TThemeDocument::*transColor;
    bool TThemeDocument::*present;
};

// The object names of a strip page's shared controls.
struct StripViewNames {
    const char* check;    // "usetrans"
    const char* swatch;   // "Panel1"
    const char* hint;     // "Label11"
    const char* picture;  // "Image1"
    const char* none;     // "Label10"
    const char* handheld; // "numbershandheld"
    const char* pick;     // "numberspick", the button that offers the strip's colours
    const char* noneText; // "No numbers", untranslated (context vk::StripControls)
};

// The colours of a strip, the most frequent first, at most `limit` of them.
QList<WinColor> stripColors(const QImage& strip, int limit);

// What the Numbers and Symbols pages have alike: the transparency check box
// with its swatch and hint, the preview, in which a mouse button pressed
// takes the pixel's colour as the transparent colour, and "Show as the
// handheld gets it". The check box, the preview and the button that offers
// the strip's own colours as the transparent colour change the document, each
// change a step in `edits`; showing changes nothing.
class StripView : public QObject
{
    Q_OBJECT
public:
    // `depthList` is the page's makeStripDepthList; the view shows the
    // depth in it.
    StripView(TThemeDocument& doc, ThemeEdits& edits, const StripFields& fields,
              const StripViewNames& names, QComboBox* depthList, QWidget* page);

    QComboBox* depthList = nullptr; // ComboBox2 or ComboBox3, the page's "Colors:"
    QCheckBox* check = nullptr;     // usetrans or symtrans, "Transparent color:"
    ColorPanel* swatch = nullptr;   // Panel1 or Panel4, the transparent colour; no click
    QToolButton* pick = nullptr;    // a menu of the strip's colours
    QLabel* hint = nullptr;         // Label11 or Label15, "(Click in preview to change)"
    QGroupBox* group = nullptr;     // "Preview"
    QLabel* picture = nullptr;      // Image1 or Image2, the strip unscaled; a click picks
    QLabel* none = nullptr;         // Label10 or Label17, "No numbers" or "No symbols"
    QCheckBox* handheld = nullptr;  // "Show as the handheld gets it"

    // The check box, the swatch, the colour button and the hint in a row.
    QHBoxLayout* makeTransparencyRow() const;

    // The page's handler of a mouse button pressed in the preview, with the
    // position in the strip.
    std::function<void(QPoint)> mouseDown;

    // The depth, the transparent colour and flag, the strip: all the view
    // shows of the document.
    void showStrip();
    // The transparent colour and flag, the controls as the depth allows.
    void showTransparency();
    // The strip, or the strip as the handheld gets it, or "No ...".
    void showPreview();
    // Takes the colour of the strip's pixel at `at` as the transparent
    // colour; a position outside the strip changes nothing.
    void pickTransparentColor(QPoint at);
    // Takes `color` as the transparent colour, one step.
    void setTransparentColor(WinColor color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillColorMenu();

    TThemeDocument& m_doc;
    ThemeEdits& m_edits;
    StripFields m_fields;
    QMenu* m_colorMenu = nullptr;
};

} // namespace vk
