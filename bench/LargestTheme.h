// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"

#include <QTemporaryDir>

namespace vk::bench
{

// The largest theme: 10,922 standard-resolution backgrounds, each its own
// picture file (one bit per pixel, so that the files take 28 MB on disk; each
// is read and encoded whole all the same), with digits and symbols, and its
// project file.
struct LargestTheme {
    QTemporaryDir dir;
    TThemeDocument doc;
    QString project;
    QString output;

    LargestTheme();
};

// Made at first use, for the life of the program.
LargestTheme& largestTheme();

} // namespace vk::bench
