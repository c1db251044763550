// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"

#include <QTemporaryDir>

namespace vk::bench
{

// The largest theme: 10,922 backgrounds, each its own picture file (one bit
// per pixel, so that the files take 28 MB on disk at standard resolution,
// 63 MB at high resolution; each is read and encoded whole all the same),
// with digits and symbols, and its project file.
struct LargestTheme {
    QTemporaryDir dir;
    TThemeDocument doc;
    QString project;
    QString output;

    explicit LargestTheme(bool highResolution = false);
};

// Made at first use, for the life of the program: the standard-resolution
// theme, or the high-resolution one.
LargestTheme& largestTheme(bool highResolution = false);

} // namespace vk::bench
