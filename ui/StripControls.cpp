// SPDX-License-Identifier: MIT
#include "ui/StripControls.h"

#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/PictureFile.h"
#include "ui/Checkerboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::StripControls)
};

} // namespace

QComboBox* MakeStripDepthList(const char* name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(depthListItems(kDepth1Bit));
    return list;
}

StripPreview MakeStripPreview(QWidget* parent, const char* pictureName, const char* noneName,
                              const QString& noneText, QObject* mouse)
{
    StripPreview preview;
    preview.group = new QGroupBox(Texts::tr("Preview"), parent);
    preview.group->setObjectName(QStringLiteral("PreviewGroup"));
    preview.group->setFixedSize(378, 92);
    preview.none = new QLabel(noneText, preview.group);
    preview.none->setObjectName(QLatin1String(noneName));
    preview.picture = new QLabel(preview.group);
    preview.picture->setObjectName(QLatin1String(pictureName));
    preview.picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    preview.picture->setContentsMargins(0, 0, 0, 0);
    preview.picture->installEventFilter(mouse);
    preview.picture->hide();
    return preview;
}

QCheckBox* MakeHandheldViewBox(const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(Texts::tr("Show as the handheld gets it"), parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(
        Texts::tr("Show the strip reduced to its colors, as the theme database holds it; "
                  "a click in it still picks the color of the strip as edited"));
    return box;
}

QImage HandheldStrip(const QImage& strip, int depth, bool transparent, WinColor transparentColor)
{
    QImage shown = ReducedPicture(strip, depth, false);
    if (!transparent || depth == kDepth1Bit || transparentColor > kWhite)
        return shown;
    TPalmPalette palette;
    palette.mode = depth;
    const bool direct = depth == kDepth65k;
    const unsigned wanted =
        direct ? palette.ColorTo16Bit(transparentColor) : palette.ColorToIndex(transparentColor);
    const QImage source = strip.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const WinColor c = fromQRgb(in[x]);
            if ((direct ? palette.ColorTo16Bit(c) : palette.ColorToIndex(c)) == wanted)
                out[x] = CheckerboardColor(x, y);
        }
    }
    return shown;
}

FileDialogRequest StripBitmapRequest(const QString& dialog, const QString& title, bool open)
{
    FileDialogRequest request;
    request.dialog = dialog;
    request.title = title;
    // Any picture can be loaded; a strip is saved as a Windows bitmap.
    request.filter = open ? PictureFileFilter() : Texts::tr("Windows bitmap (*.bmp)");
    request.defaultSuffix = QStringLiteral("bmp");
    request.fileName = QString();
    return request;
}

void ShowStripPreview(QLabel* preview, QLabel* none, const QImage& strip, bool present)
{
    present = present && !strip.isNull();
    if (present) {
        preview->setPixmap(QPixmap::fromImage(strip));
        preview->setFixedSize(strip.size());
    }
    preview->setVisible(present);
    none->setVisible(!present);
}

void ShowTransparencyControls(int depth, bool transparent, QCheckBox* check, QWidget* swatch,
                              QWidget* hint)
{
    const bool clockColors = depth == kDepth1Bit;
    {
        const QSignalBlocker blocker(check);
        check->setChecked(transparent);
    }
    check->setEnabled(!clockColors);
    swatch->setVisible(!clockColors);
    hint->setVisible(!clockColors);
}

} // namespace vk
