// SPDX-License-Identifier: MIT
// Arbitrary text as a theme project file: the profile-file reader and
// LoadProject must refuse or read it, never crash or hang; a project that
// loads is saved, and what is saved loads again with the same backgrounds.

#include "FuzzSupport.h"

#include "document/ProjectFile.h"
#include "document/ThemeDocument.h"
#include "platform/ProfileFile.h"
#include "platform/UserError.h"

#include <QImage>

namespace
{

using namespace vk;

// Pictures that the seeds name, beside the project.
void preparePictures()
{
    // The static initialiser runs once per process, so later inputs reuse the files; they stay in
    // the scratch folder, which outlives each input.
    static const bool done = [] {
        const struct {
            const char* name;
            int width, height;
        } pictures[] = {{"day.bmp", 160, 124},
                        {"digits.bmp", 240, 40},
                        {"symbols.bmp", 128, 40},
                        {"small.bmp", 7, 3}};
        for (const auto& p : pictures) {
            QImage image(p.width, p.height, QImage::Format_RGB32);
            // qRgb keeps the low 8 bits of each component, so the ramps wrap instead of
            // overflowing: x = 37 gives 259, stored as red 3.
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    image.setPixel(x, y, qRgb(x * 7, y * 5, (x ^ y) * 3));
            image.save(fuzz::scratchPath(QString::fromLatin1(p.name)), "BMP");
        }
        return true;
    }();
    (void)done;
}

// Drives the profile reader and its editing calls directly, on whatever the input parsed to. The
// results are dropped, since what counts here is that each call returns.
void readEverything(const QString& path)
{
    ProfileFile ini(path);
    if (!ini.load())
        return;
    // "THEME" asks for the first section again in another case, so that name matching is exercised
    // too.
    for (const char* section : {"theme", "back", "numbers", "symbols", "THEME"}) {
        const QString name = QString::fromLatin1(section);
        for (const auto& [key, value] : ini.sectionEntries(name)) {
            (void)ini.readString(name, key);
            (void)parseProfileInteger(value);
        }
        (void)ini.sectionKeys(name);
    }
    // Edits come after the reads, so the loop above sees the input's own entries; "back" is erased
    // first, so writeStrings meets a section that was just removed.
    ini.writeString(QStringLiteral("theme"), QStringLiteral("name"), QStringLiteral("x"));
    ini.eraseSection(QStringLiteral("back"));
    ini.writeStrings(QStringLiteral("back"), {{QStringLiteral("0"), QStringLiteral("a|0|0|0|24")}});
    (void)ini.contents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The application has to exist before preparePictures makes and saves its images.
    fuzz::startQt();
    preparePictures();
    const QString path = fuzz::scratchPath(QStringLiteral("fuzz.ovt"));
    if (!fuzz::writePlainFile(path, fuzz::inputBytes(data, size)))
        fuzz::Broken("the input could be written");

    readEverything(path);

    // A new document for each input, so nothing carries over from the one before.
    TThemeDocument document;
    try {
        // UserError is the one accepted refusal; an exception of another type leaves this function
        // and ends the run.
        LoadProject(document, path);
    } catch (const UserError&) {
        return 0;
    }

    // Saved under a second name in the same folder, beside the prepared pictures, which leaves the
    // input file as it was.
    const QString again = fuzz::scratchPath(QStringLiteral("again.ovt"));
    if (!fuzz::writePlainFile(again, newProjectFileContents(document, again)))
        fuzz::Broken("the saved project could be written");
    TThemeDocument reloaded;
    try {
        // Here a refusal is a failure, because the text read is the program's own output.
        LoadProject(reloaded, again);
    } catch (const UserError& e) {
        fuzz::Broken("a project that loaded is saved so that it loads again");
    }
    // Must come before the loop, which indexes both lists by the first one's size; Broken does not
    // return.
    if (reloaded.Backgrounds.size() != document.Backgrounds.size())
        fuzz::Broken("a saved project keeps every background");
    for (qsizetype i = 0; i < document.Backgrounds.size(); ++i) {
        const BackgroundData& a = document.Backgrounds[i];
        const BackgroundData& b = reloaded.Backgrounds[i];
        if (a.SetIndex != b.SetIndex || a.PageIndex != b.PageIndex || a.StartHour != b.StartHour ||
            a.EndHour != b.EndHour)
            fuzz::Broken("a saved project keeps every background's numbers");
    }
    return 0;
}
