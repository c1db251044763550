// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace vk
{

class TThemeDocument;

// Where a build reports what it is doing: the progress window in the editor,
// stderr in the command-line compiler.
class TProgressSink
{
public:
    virtual ~TProgressSink() = default;
    virtual void SetText(const QString& text) = 0;
};

// The most backgrounds the background table can describe.
inline constexpr int kMaxBackgrounds = 10922;

// Compiles the theme into a theme database at outputPath, replacing an
// existing file. Records, in this order: the background table, the theme
// info, the info text, one picture per distinct background file, the ten
// digits and the six symbols.
//
// Reports "Start", "Adding info", "Adding images", "Adding <file>" per
// picture, "Adding symbols" and "Done" to `progress` (which may be null).
// Throws UserError when the theme cannot be built; the output file is then
// untouched. The document is only read.
void CreateThemeDatabase(const TThemeDocument& doc, const QString& outputPath,
                         TProgressSink* progress);

// The message shown after a successful build: Theme "<name>" saved as "<path>".
QString ThemeSavedMessage(const QString& name, const QString& path);

} // namespace vk
