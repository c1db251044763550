// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"
#include "ui/TDialogs.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QObject;
class QWidget;

namespace vk
{

// The colour depth list of a strip: "Use colors set in Orvella", then the
// four depths; item n is the colour depth index n - 1.
QComboBox* MakeStripDepthList(const char* name, QWidget* parent);

// The "Preview" group of a strip page: the strip shown unscaled from the
// group's top-left corner, so that a position in the picture label is a
// pixel of the strip, over the label that says there is none. `mouse`
// receives the picture label's events.
struct StripPreview {
    QGroupBox* group;
    QLabel* picture;
    QLabel* none;
};
StripPreview MakeStripPreview(QWidget* parent, const char* pictureName, const char* noneName,
                              const QString& noneText, QObject* mouse);

// The open (`open`) or save dialog of a strip page, with no file name
// preset: pictures of every kind the program reads to open, Windows bitmaps
// to save.
FileDialogRequest StripBitmapRequest(const QString& dialog, const QString& title, bool open);

// The check box "Show as the handheld gets it" of a strip page. It only
// changes what the preview shows; nothing of it is kept in the theme.
QCheckBox* MakeHandheldViewBox(const char* name, QWidget* parent);

// A strip as the handheld gets it: every pixel reduced to the colour depth
// and shown as the colour of its pixel value, exactly as the build encodes
// it; with a transparent colour (not at one bit per pixel), the pixels that
// the handheld leaves out show the checkerboard.
QImage HandheldStrip(const QImage& strip, int depth, bool transparent, WinColor transparentColor);

// Shows a strip unscaled in its preview label while it is present, and the
// "No ..." label in its place otherwise.
void ShowStripPreview(QLabel* preview, QLabel* none, const QImage& strip, bool present);

// Shows a strip's transparency flag and sets its controls for the colour
// depth. At one bit per pixel the clock draws the strip in colours of its
// own, so the user cannot ask for a transparent colour there: the check box
// is disabled, the swatch and its hint hidden. Only showing: the flag is the
// document's, and only the user's choice of depth clears it.
void ShowTransparencyControls(int depth, bool transparent, QCheckBox* check, QWidget* swatch,
                              QWidget* hint);

} // namespace vk
