// SPDX-License-Identifier: MIT
#include "LargestTheme.h"

#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"

#include <QImage>

#include <random>

namespace vk::bench
{

// Fills a theme with kMaxBackgrounds generated bitmaps plus digit and symbol strips, then saves
// its project, so that benchmarks find all their input on disk. The resolution is set first
// because the picture and strip sizes are asked from the document afterwards. largestTheme() hands
// out shared instances, so settings a caller changes in doc stay for the next one.
LargestTheme::LargestTheme(bool highResolution)
{
    if (highResolution)
        doc.SetHighResolution(true);
    // The fixed seed gives the same pictures on every run.
    std::mt19937 random(1);
    QImage picture(doc.backgroundSize(), QImage::Format_Mono);
    for (int i = 0; i < kMaxBackgrounds; ++i) {
        for (int y = 0; y < picture.height(); ++y) {
            // QImage pads each scan line to 32 bits, so whole words cover it exactly.
            auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
            for (int w = 0; w < picture.bytesPerLine() / 4; ++w)
                line[w] = std::uint32_t(random());
        }
        const QString path = dir.filePath(QStringLiteral("p%1.bmp").arg(i));
        picture.save(path, "BMP");
        BackgroundData entry;
        entry.ImageFile = path;
        // Hours wrap within 0 to 23: background 24 starts at 0 again.
        entry.StartHour = std::uint8_t(i % 24);
        doc.Backgrounds.append(entry);
    }
    doc.Name = QStringLiteral("Largest");
    doc.NumbersImage = QImage(doc.numbersStripSize(), QImage::Format_RGB32);
    doc.NumbersImage.fill(Qt::darkBlue);
    doc.NumbersImagePresent = true;
    doc.HasNumbers = true;
    doc.SymbolsImage = QImage(doc.symbolsStripSize(), QImage::Format_RGB32);
    doc.SymbolsImage.fill(Qt::darkRed);
    doc.HasSymbols = true;
    project = dir.filePath(QStringLiteral("largest.ovt"));
    output = dir.filePath(QStringLiteral("largest.pdb"));
    SaveProject(doc, project);
}

LargestTheme& largestTheme(bool highResolution)
{
    if (highResolution) {
        // Built on the first request for this resolution, so a run using the other never pays for
        // it.
        static LargestTheme high(true);
        return high;
    }
    static LargestTheme theme;
    return theme;
}

} // namespace vk::bench
