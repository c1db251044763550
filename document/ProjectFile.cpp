// SPDX-License-Identifier: MIT
#include "document/ProjectFile.h"

#include "document/FontFamilies.h"
#include "platform/PathParts.h"
#include "platform/PictureFile.h"
#include "platform/ProfileFile.h"
#include "platform/UserError.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace vk
{

namespace
{

const QString kTheme = QStringLiteral("theme");
const QString kBack = QStringLiteral("back");
const QString kNumbers = QStringLiteral("numbers");
const QString kSymbols = QStringLiteral("symbols");

// Longest remainder of a background entry that is read as its last number.
constexpr qsizetype kEndHourTextLimit = 1023;

QString number(int value)
{
    return QString::number(value);
}
QString color(WinColor value)
{
    return QString::number(value);
}
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// A picture in the project file's own folder is stored by its bare name, so
// that the project can move together with its folder; any other path is kept
// as it is. Folders are compared with letter case counted.
QString reference(const QString& picture, const QString& projectPath)
{
    if (!picture.isEmpty() && folderPart(picture) == folderPart(projectPath))
        return fileNamePart(picture);
    return picture;
}

// A bare name is taken to lie in the project file's folder; a reference with
// a folder part of its own, relative or not, is used as it stands.
QString completed(const QString& reference, const QString& projectPath)
{
    if (folderPart(reference).isEmpty())
        return folderPart(projectPath) + reference;
    return reference;
}

QString entryText(const BackgroundData& entry, const QString& projectPath)
{
    return QStringList{reference(entry.ImageFile, projectPath), number(entry.SetIndex),
                       number(entry.PageIndex), number(entry.StartHour), number(entry.EndHour)}
        .join(QLatin1Char('|'));
}

// Takes the text up to the next "|" off the front of `rest`, together with
// the "|". Without a further "|" the part is empty and `rest` stays.
QString takePart(QString& rest)
{
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return QString();
    const QString part = rest.left(bar);
    rest.remove(0, bar + 1);
    return part;
}

// A number of a background entry: an integer, or the load fails. The low
// eight bits are kept; there is no range test.
std::uint8_t entryNumber(const QString& text)
{
    const std::optional<int> value = parseProfileInteger(text);
    if (!value)
        throw ConvertError(
            QCoreApplication::translate("vk::ProjectFile", "'%1' is not a valid integer value")
                .arg(text));
    return static_cast<std::uint8_t>(*value & 0xFF);
}

void readEntry(BackgroundData& entry, QString text, const QString& projectPath)
{
    if (text.isEmpty())
        return;
    entry.ImageFile = completed(takePart(text), projectPath);
    entry.SetIndex = entryNumber(takePart(text));
    entry.PageIndex = entryNumber(takePart(text));
    entry.StartHour = entryNumber(takePart(text));
    entry.EndHour = entryNumber(text.left(kEndHourTextLimit));
}

} // namespace

namespace
{

// Writes every key of the document into `ini`, which holds the file at
// `path` (or nothing, for a new file).
void writeProject(ProfileFile& ini, const TThemeDocument& document, const QString& path)
{
    ini.writeString(kTheme, "name", document.Name);
    ini.writeString(kTheme, "description", document.Description);
    ini.writeString(kTheme, "handera", flag(document.HighResolution));
    ini.writeString(kTheme, "colorb", color(document.ColorB));
    ini.writeString(kTheme, "colorf", color(document.ColorF));
    ini.writeString(kTheme, "colorbi", color(document.ColorBI));
    ini.writeString(kTheme, "colorfi", color(document.ColorFI));
    ini.writeString(kTheme, "backcolor", number(document.BackDepth));
    // Written only when chosen, so that a theme without it is saved as it
    // always was; an older reader skips the key and builds without dithering.
    if (document.BackDither)
        ini.writeString(kTheme, "backdither", flag(true));
    else
        ini.deleteKey(kTheme, "backdither");

    ini.eraseSection(kBack);
    QList<std::pair<QString, QString>> entries;
    entries.reserve(document.Backgrounds.size());
    for (qsizetype i = 0; i < document.Backgrounds.size(); ++i)
        entries.append({QString::number(i), entryText(document.Backgrounds[i], path)});
    ini.writeStrings(kBack, entries);

    ini.writeString(kTheme, "numbers", flag(document.HasNumbers));
    if (document.HasNumbers) {
        ini.writeString(kNumbers, "color", number(document.NumbersDepth));
        ini.writeString(kNumbers, "font", document.NumbersFont);
        ini.writeString(kNumbers, "size", number(document.NumbersSize));
        ini.writeString(kNumbers, "xmove", number(document.NumbersXMove));
        ini.writeString(kNumbers, "ymove", number(document.NumbersYMove));
        ini.writeString(kNumbers, "transparent", flag(document.NumbersTransparent));
        ini.writeString(kNumbers, "transcolor", color(document.NumbersTransColor));
        ini.writeString(kNumbers, "backcolor", color(document.NumbersBackColor));
        ini.writeString(kNumbers, "frontcolor", color(document.NumbersFrontColor));
        ini.writeString(kNumbers, "imagefile", reference(document.NumbersImageFile, path));
    }

    ini.writeString(kTheme, "symbols", flag(document.HasSymbols));
    if (document.HasSymbols) {
        ini.writeString(kSymbols, "color", number(document.SymbolsDepth));
        ini.writeString(kSymbols, "transcolor", color(document.SymbolsTransColor));
        ini.writeString(kSymbols, "transparent", flag(document.SymbolsTransparent));
        ini.writeString(kSymbols, "symbolfile", reference(document.SymbolsFile, path));
    }
}

} // namespace

QString backgroundPathProblem(const QString& path)
{
    if (!path.contains(QLatin1Char('|')))
        return QString();
    return QCoreApplication::translate("vk::ProjectFile",
                                       "The picture %1 has a \"|\" in its name or folder, which "
                                       "a project file cannot store; rename it first.")
        .arg(path);
}

void SaveProject(TThemeDocument& document, const QString& path)
{
    // Refused before the file is touched: an entry with a second "|" would
    // make the whole project unreadable.
    for (const BackgroundData& entry : document.Backgrounds)
        if (const QString problem = backgroundPathProblem(entry.ImageFile); !problem.isEmpty())
            throw UserError(problem);
    ProfileFile ini(path);
    ini.load();
    writeProject(ini, document, path);
    // Every change so far was made in memory; the file is replaced in one step.
    ini.save();
    document.FileName = path;
}

QByteArray newProjectFileContents(const TThemeDocument& document, const QString& path)
{
    ProfileFile ini(path);
    writeProject(ini, document, path);
    return ini.contents();
}

namespace
{

ProfileFile openProject(const QString& path)
{
    ProfileFile ini(path);
    if (!ini.load())
        throw UserError(cannotOpenText(path));
    // Any other file would load as an empty theme: a picture given by
    // mistake, say. It is refused before the document is touched.
    if (!ini.hasSection(kTheme) && !ini.hasSection(kBack) && !ini.hasSection(kNumbers) &&
        !ini.hasSection(kSymbols))
        throw UserError(
            QCoreApplication::translate("vk::ProjectFile", "%1 is not a theme project").arg(path));
    // A theme holds at most 10,922 backgrounds; a list a hundred times as
    // long is no theme's, and holding it would take many times the file.
    // One somewhat longer still opens, to be cut down in the editor.
    const qsizetype backgrounds = ini.entryCount(kBack);
    if (backgrounds > kMaxProjectBackgrounds)
        throw UserError(
            QCoreApplication::translate(
                "vk::ProjectFile", "%1 lists %2 backgrounds; projects of more than %3 are not read")
                .arg(path)
                .arg(backgrounds)
                .arg(kMaxProjectBackgrounds));
    return ini;
}

// [theme]: name, info text, resolution, default colours, backgrounds' depth.
void readTheme(const ProfileFile& ini, TThemeDocument& document)
{
    document.Name = ini.readString(kTheme, "name");
    document.Description = ini.readString(kTheme, "description");

    const bool highResolution = ini.readBool(kTheme, "handera", false);
    if (highResolution != document.HighResolution)
        document.SetHighResolution(highResolution);

    document.ColorB = WinColor(ini.readInteger(kTheme, "colorb", int(kWhite)));
    document.ColorF = WinColor(ini.readInteger(kTheme, "colorf", int(kBlack)));
    document.ColorBI = WinColor(ini.readInteger(kTheme, "colorbi", int(kBlack)));
    document.ColorFI = WinColor(ini.readInteger(kTheme, "colorfi", int(kWhite)));
    document.BackDepth = ini.readInteger(kTheme, "backcolor", 0);
    document.BackDither = ini.readBool(kTheme, "backdither", false);
}

// [back]: one entry a key, in the file's order.
void readBackgrounds(const ProfileFile& ini, TThemeDocument& document, const QString& path)
{
    // One entry at a time: a list of every key and value first would take
    // many times the file for a section of many short lines.
    BackgroundData blank;
    blank.SetIndex = blank.PageIndex = blank.StartHour = blank.EndHour = 0;
    document.Backgrounds = QList<BackgroundData>(ini.entryCount(kBack), blank);
    qsizetype i = 0;
    ini.forEachEntry(kBack, [&](const QString&, const QString& value) {
        readEntry(document.Backgrounds[i++], value, path);
    });
}

// [numbers], when the theme has digits: from a strip file or drawn from a font.
void readNumbers(const ProfileFile& ini, TThemeDocument& document, const QString& path,
                 ProjectLoadNotes& notes)
{
    document.HasNumbers = ini.readBool(kTheme, "numbers", false);
    if (!document.HasNumbers)
        return;
    document.NumbersDepth = ini.readInteger(kNumbers, "color", kDepth256);
    const QString font = ini.readString(kNumbers, "font");
    document.NumbersFont = installedScalableFamily(font);
    document.NumbersSize =
        std::clamp(ini.readInteger(kNumbers, "size", 40), kNumbersSizeMin, kNumbersSizeMax);
    document.NumbersXMove =
        std::clamp(ini.readInteger(kNumbers, "xmove", 0), kNumbersMoveMin, kNumbersMoveMax);
    document.NumbersYMove =
        std::clamp(ini.readInteger(kNumbers, "ymove", 0), kNumbersMoveMin, kNumbersMoveMax);
    document.NumbersTransparent = ini.readBool(kNumbers, "transparent", true);
    document.NumbersTransColor = WinColor(ini.readInteger(kNumbers, "transcolor", int(kWhite)));
    document.NumbersBackColor = WinColor(ini.readInteger(kNumbers, "backcolor", int(kWhite)));
    document.NumbersFrontColor = WinColor(ini.readInteger(kNumbers, "frontcolor", int(kBlack)));

    const QString imageFile = ini.readString(kNumbers, "imagefile");
    if (!imageFile.isEmpty()) {
        // A strip file is taken at its own size, as it was saved.
        const QString file = completed(imageFile, path);
        document.NumbersImageFile = file;
        document.NumbersImage = loadPictureFile(file);
        document.NumbersFont.clear();
        document.NumbersImagePresent = true;
    } else {
        // With no installed font this only sizes the strip, which stays
        // not present although the theme has digits.
        if (document.NumbersFont.isEmpty())
            notes.missingFont = font;
        document.RenderNumbersImage();
    }
}

// [symbols]: from a picture file, or the built-in ones.
void readSymbols(const ProfileFile& ini, TThemeDocument& document, const QString& path)
{
    if (!ini.readBool(kTheme, "symbols", false)) {
        // A change of resolution above put the built-in symbols in place.
        document.HasSymbols = false;
        document.SymbolsFile.clear();
        return;
    }
    document.SymbolsDepth = ini.readInteger(kSymbols, "color", kDepth256);
    document.SymbolsTransColor = WinColor(ini.readInteger(kSymbols, "transcolor", int(kWhite)));
    document.SymbolsTransparent = ini.readBool(kSymbols, "transparent", true);

    const QString symbolFile = ini.readString(kSymbols, "symbolfile");
    if (!symbolFile.isEmpty()) {
        // Taken at its own size and with its own colours, whatever the depth.
        const QString file = completed(symbolFile, path);
        document.SymbolsFile = file;
        document.SymbolsImage = loadPictureFile(file);
        document.HasSymbols = true;
    } else {
        document.SetDefaultSymbols();
    }
}

} // namespace

ProjectLoadNotes LoadProject(TThemeDocument& document, const QString& path)
{
    const ProfileFile ini = openProject(path);
    ProjectLoadNotes notes;
    document.ResetToDefaults();
    readTheme(ini, document);
    readBackgrounds(ini, document, path);
    readNumbers(ini, document, path, notes);
    readSymbols(ini, document, path);
    document.FileName = path;
    return notes;
}

} // namespace vk
