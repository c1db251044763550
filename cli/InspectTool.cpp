// SPDX-License-Identifier: MIT
#include "cli/InspectTool.h"

#include "database/ThemeReader.h"
#include "document/ProjectFile.h"
#include "imaging/PalmPalette.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QThread>
#include <QTimeZone>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::VesterkitInspect)
};

// The ids start at 0, while the frame's --help and --version use negative ones. optionTable()
// picks the translation context by that sign, so an id below zero here would have its help looked
// up in the wrong context.
enum Option { Extract, Force, Json };

// Each '\n' in a help text starts a new row, which optionTable() indents to the help column. A
// short name of 0, as for --json, means the option has a long form only.
constexpr CommandOption kOptions[] = {
    {Extract, QLatin1StringView("extract"), 'x', true, false, "FOLDER",
     QT_TRANSLATE_NOOP("vk::VesterkitInspect",
                       "write the project to FOLDER (made when missing):\n"
                       "the theme's name with \".ovt\", background-1.bmp ...,\n"
                       "digits.bmp and symbols.bmp")},
    {Force, QLatin1StringView("force"), 'f', false, false, nullptr,
     QT_TRANSLATE_NOOP("vk::VesterkitInspect", "replace files of those names already in FOLDER")},
    {Json, QLatin1StringView("json"), 0, false, false, nullptr,
     QT_TRANSLATE_NOOP("vk::VesterkitInspect", "describe the database as one JSON object, with\n"
                                               "the same facts as the text")},
};

// The second text is the context under which the frame translates the others. It has to equal the
// one in Texts and in the QT_TRANSLATE_NOOP marks, or lookups find nothing and the English text is
// shown.
constexpr ToolDescription kDescription{
    "vesterkit-inspect",
    "vk::VesterkitInspect",
    QT_TRANSLATE_NOOP("vk::VesterkitInspect", "[--json | --extract FOLDER [--force]] THEME.pdb"),
    QT_TRANSLATE_NOOP("vk::VesterkitInspect",
                      "Show what an Orvella theme database holds, or turn it back into an\n"
                      "editable Orvella Vesterkit theme project.\n"),
    kOptions,
    QT_TRANSLATE_NOOP("vk::VesterkitInspect",
                      "THEME.pdb may be - for standard input.\n"
                      "Without --extract the database is described on standard output, with a\n"
                      "note wherever a database built from its extracted project would differ.\n"
                      "With --extract the files written are listed on standard output and the\n"
                      "notes go to standard error.\n"
                      "Exit status is 0 on success, 1 when the database cannot be read, cannot\n"
                      "become a project or a file is in the way (nothing is written then) or a\n"
                      "file cannot be written, and 2 when the command line is wrong.\n"),
};

// Pads to two upper-case digits, so 10 gives "0A". The width is a minimum, not a limit: a value
// above 0xFF would give more digits, so callers mask to one byte first.
QString hex2(unsigned value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString rgb(WinColor c)
{
    // Red sits in the lowest byte and blue in the third, so 0x00FF8000 prints as "RGB 00 80 FF".
    return QStringLiteral("RGB %1 %2 %3")
        .arg(hex2(c & 0xFF), hex2((c >> 8) & 0xFF), hex2((c >> 16) & 0xFF));
}

// A Palm date: seconds since 1904-01-01 00:00.
QString palmDate(std::uint32_t seconds)
{
    // The epoch is in UTC so that the time zone and summer time of the machine do not shift the
    // stored value: 2082844800 prints as 1970-01-01 00:00:00 everywhere. Zero prints as the epoch
    // itself.
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), QTimeZone::utc());
    return epoch.addSecs(qint64(seconds)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Stored values count from 0, the text from 1. A value outside 0 to 2 is shown as it is stored, so
// that an unusual database can still be described.
QString setText(int set)
{
    switch (set) {
    case 0:
        return Texts::tr("set 1");
    case 1:
        return Texts::tr("set 2");
    case 2:
        return Texts::tr("both sets");
    default:
        return Texts::tr("set value %1").arg(set);
    }
}

QString pageText(int page)
{
    if (page <= 3)
        return Texts::tr("page %1").arg(page + 1);
    // Pages 0 to 3 print as "page 1" to "page 4"; 4 is the value for all of them, and anything
    // above is shown raw.
    if (page == 4)
        return Texts::tr("all pages");
    return Texts::tr("page value %1").arg(page);
}

QString transparencyText(const DecodedBitmap& b)
{
    if (!b.transparent)
        return Texts::tr("no transparent color");
    // A pixel of this depth is handled as a color in itself, so there is no index to show. The
    // other depths give the index and the color it stands for. imageJson() makes the same
    // distinction.
    if (b.depth == kDepth65k)
        return Texts::tr("transparent color %1").arg(rgb(b.transparentColor));
    return Texts::tr("transparent index %1 (%2)")
        .arg(b.transparentIndex)
        .arg(rgb(b.transparentColor));
}

// `image.Record` must be a valid index into the database's records, as it is used unchecked. The
// byte count printed is the size of that stored record, not of the decoded picture. An empty
// `what` leaves out the parentheses.
QString imageLine(const ThemeDatabase& theme, const ThemeImage& image, const QString& what)
{
    const DecodedBitmap& b = image.Bitmap;
    return Texts::tr("  record %1%2: %3 x %4, %5, %6, %7 bytes\n")
        .arg(image.Record)
        .arg(what.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(what))
        .arg(b.size.width())
        .arg(b.size.height())
        .arg(depthName(b.depth), transparencyText(b))
        .arg(theme.Database.Records[image.Record].Size);
}

// Writes every file of the project, or none when one of them is in the way.
// Each background picture is decoded from its record of `theme` (named
// `fileName`) as its file is written and let go before the next; what
// decoding finds goes into `theme`. A folder made here is removed again when
// nothing could be written.
QStringList writeProject(ThemeDatabase& theme, const QString& fileName, const ThemeProject& project,
                         const QString& folder, bool force)
{
    const QFileInfo folderInfo(folder);
    // Asked once: a QFileInfo asked again after the folder is made says it
    // exists.
    const bool folderExisted = folderInfo.exists();
    // Checked before mkpath, so that a plain file in the folder's place gets its own message.
    if (folderExisted && !folderInfo.isDir())
        throw UserError(Texts::tr("%1 is not a folder").arg(folder));
    if (!folderExisted && !QDir().mkpath(folder))
        throw UserError(Texts::tr("Cannot create folder %1").arg(folder));
    // A folder that holds a file of the project stays: rmdir removes only an
    // empty one.
    struct MadeFolder {
        // Empty when the folder was there before, so that a folder of the user's is left alone
        // even if it is empty.
        QString path;
        ~MadeFolder()
        {
            // Runs on a throw as well as on a normal return. After a successful run the folder
            // holds files, so the rmdir does nothing.
            if (!path.isEmpty())
                QDir().rmdir(path);
        }
    } made{folderExisted ? QString() : folder};

    // Pictures first, the project file last; extract() lists the files in this order.
    QStringList files;
    for (const ExtractedPicture& picture : project.Pictures)
        files.append(picture.Path);
    files.append(project.ProjectPath);
    // Every name is checked before the first file is written. Moving a check into the writing
    // would break the promise that a refusal leaves nothing behind.
    for (const QString& file : files) {
        // exists() looks through a link to its target, so a link to nothing counts as missing.
        // Asking isSymLink() as well keeps such a link from being taken for a free name.
        const QFileInfo info(file);
        // A link is never followed: it could lead out of the folder.
        if (!info.isSymLink() && !info.exists())
            continue;
        // Tested before `force`, so --force does not replace a folder or a link.
        if (info.isSymLink() || !info.isFile())
            throw UserError(
                Texts::tr("%1 exists and is not a plain file; nothing was written").arg(file));
        if (!force)
            throw UserError(
                Texts::tr("%1 already exists; nothing was written (--force replaces it)")
                    .arg(file));
    }

    // Decoding adds its findings to `theme` here, which is why extract() asks for the notes again
    // afterwards.
    writeThemeProject(theme, project, fileName);
    return files;
}

QString headerSummary(const PalmDatabase& db, const QString& fileName)
{
    QString s;
    s += Texts::tr("File:             %1 (%2 bytes)\n").arg(fileName).arg(db.FileSize);
    s += Texts::tr("Database name:    %1\n").arg(db.DatabaseName);
    // Both codes go into one arg() call, so a code that happens to contain "%2" is not taken for a
    // place marker.
    s += Texts::tr("Type / creator:   %1 / %2\n")
             .arg(fourCharText(db.DatabaseType), fourCharText(db.Creator));
    s += Texts::tr("Attributes:       0x%1, version %2, modification number %3\n")
             .arg(db.Attributes, 4, 16, QLatin1Char('0'))
             .arg(db.Version)
             .arg(db.ModificationNumber);
    s +=
        Texts::tr("Dates:            created %1, modified %2, backed up %3\n")
            .arg(palmDate(db.CreationDate), palmDate(db.ModificationDate), palmDate(db.BackupDate));
    s += Texts::tr("Records:          %1\n").arg(db.Records.size());
    return s;
}

QString colorsSummary(const ThemeDatabase& theme)
{
    // The stored color indexes are looked up in the 256-color palette whatever the theme's own
    // depth is, so the mode must be set before IndexToColor().
    TPalmPalette palette;
    palette.mode = kDepth256;
    // The order is that of `ColorIndexes` and must match the keys in colorsJson().
    static const char* const colorNames[4] = {
        QT_TRANSLATE_NOOP("vk::VesterkitInspect", "text background"),
        QT_TRANSLATE_NOOP("vk::VesterkitInspect", "text color"),
        QT_TRANSLATE_NOOP("vk::VesterkitInspect", "selected text background"),
        QT_TRANSLATE_NOOP("vk::VesterkitInspect", "selected text color"),
    };
    QString s = Texts::tr("Default colors:\n");
    for (int i = 0; i < 4; ++i) {
        const int index = theme.ColorIndexes[std::size_t(i)];
        // The colon is added before padding so that it stays next to the name. The longest English
        // name takes 25 characters with it, so 26 lines up the indexes; a longer translation is
        // not cut, it only pushes its row to the right.
        s += Texts::tr("  %1 index %2, %3\n")
                 .arg((Texts::tr(colorNames[i]) + QLatin1Char(':')).leftJustified(26))
                 .arg(index)
                 .arg(rgb(palette.IndexToColor(std::uint16_t(index))));
    }
    return s;
}

QString backgroundsSummary(const ThemeDatabase& theme)
{
    QString s = Texts::tr("Backgrounds:      %1\n").arg(theme.Backgrounds.size());
    for (int k = 0; k < theme.Backgrounds.size(); ++k) {
        const ThemeBackgroundEntry& e = theme.Backgrounds[k];
        s += Texts::tr("  %1: %2, %3, hours %4 to %5, picture record %6\n")
                 .arg(k + 1)
                 .arg(setText(e.SetIndex), pageText(e.PageIndex))
                 .arg(e.StartHour)
                 .arg(e.EndHour)
                 .arg(e.PictureRecord);
    }
    return s;
}

QString picturesSummary(const ThemeDatabase& theme)
{
    QString s = Texts::tr("Picture records:  %1\n").arg(theme.Pictures.size());
    for (const ThemeImage& image : theme.Pictures)
        s += imageLine(theme, image, QString());

    // The heading says 10 whatever the list's size is, so it relies on the list being either empty
    // or complete. The same holds for the 6 symbols below, where the empty test also guards
    // front().
    if (theme.Digits.isEmpty()) {
        s += Texts::tr("Digit records:    none\n");
    } else {
        s += Texts::tr("Digit records:    10, from record %1\n").arg(theme.FirstDigitRecord);
        for (int i = 0; i < theme.Digits.size(); ++i)
            s += imageLine(theme, theme.Digits[i], Texts::tr("digit %1").arg(i));
    }
    if (theme.Symbols.isEmpty()) {
        s += Texts::tr("Symbol records:   none\n");
    } else {
        s += Texts::tr("Symbol records:   6, from record %1\n").arg(theme.Symbols.front().Record);
        // Indexes 0 to 3 are the narrow symbols 1 to 4; 4 and 5 become the wide symbols 1 and 2,
        // as 4 - 3 = 1.
        for (int i = 0; i < theme.Symbols.size(); ++i)
            s += imageLine(theme, theme.Symbols[i],
                           i < 4 ? Texts::tr("narrow symbol %1").arg(i + 1)
                                 : Texts::tr("wide symbol %1").arg(i - 3));
    }
    return s;
}

// --- The same facts for scripts ---------------------------------------------

// A colour as "#RRGGBB".
QString hexColor(WinColor c)
{
    // Takes the bytes from the lowest up, since red is the lowest: 0x00FF8000 gives "#0080FF".
    return QLatin1Char('#') + hex2(c & 0xFF) + hex2((c >> 8) & 0xFF) + hex2((c >> 16) & 0xFF);
}

QString isoDate(std::uint32_t seconds)
{
    // Same epoch as palmDate(), but in ISO form, where UTC shows as a closing "Z": 2082844800
    // gives "1970-01-01T00:00:00Z".
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), QTimeZone::utc());
    return epoch.addSecs(qint64(seconds)).toString(Qt::ISODate);
}

QJsonObject imageJson(const ThemeDatabase& theme, const ThemeImage& image)
{
    const DecodedBitmap& b = image.Bitmap;
    QJsonObject o{
        {QStringLiteral("record"), image.Record},
        {QStringLiteral("width"), b.size.width()},
        {QStringLiteral("height"), b.size.height()},
        {QStringLiteral("depth"), b.depth},
        {QStringLiteral("depthName"), depthName(b.depth)},
        {QStringLiteral("bytes"), theme.Database.Records[image.Record].Size},
        {QStringLiteral("transparent"), b.transparent},
    };
    // The color keys are left out for an opaque picture, and the index also at kDepth65k, so a
    // script should test "transparent" and not expect the other two.
    if (b.transparent) {
        if (b.depth != kDepth65k)
            o.insert(QStringLiteral("transparentIndex"), b.transparentIndex);
        o.insert(QStringLiteral("transparentColor"), hexColor(b.transparentColor));
    }
    return o;
}

QJsonArray imagesJson(const ThemeDatabase& theme, const QList<ThemeImage>& images)
{
    QJsonArray list;
    for (const ThemeImage& image : images)
        list.append(imageJson(theme, image));
    return list;
}

QJsonObject headerJson(const PalmDatabase& db, const QString& fileName)
{
    // QJsonValue stores int, qint64 or double, hence the conversions; qint64 keeps a modification
    // number beyond the int range whole.
    return QJsonObject{
        {QStringLiteral("file"), fileName},
        {QStringLiteral("fileSize"), db.FileSize},
        {QStringLiteral("databaseName"), db.DatabaseName},
        {QStringLiteral("type"), fourCharText(db.DatabaseType)},
        {QStringLiteral("creator"), fourCharText(db.Creator)},
        {QStringLiteral("attributes"), int(db.Attributes)},
        {QStringLiteral("version"), int(db.Version)},
        {QStringLiteral("modificationNumber"), qint64(db.ModificationNumber)},
        {QStringLiteral("created"), isoDate(db.CreationDate)},
        {QStringLiteral("modified"), isoDate(db.ModificationDate)},
        {QStringLiteral("backedUp"), isoDate(db.BackupDate)},
        {QStringLiteral("records"), db.Records.size()},
    };
}

QJsonObject colorsJson(const ThemeDatabase& theme)
{
    TPalmPalette palette;
    palette.mode = kDepth256;
    // Keys are part of the output format and so are not translated. They follow the order of
    // `ColorIndexes`, like the names in colorsSummary().
    static const char* const keys[4] = {"textBackground", "textColor", "selectedTextBackground",
                                        "selectedTextColor"};
    QJsonObject colors;
    for (int i = 0; i < 4; ++i) {
        const int index = theme.ColorIndexes[std::size_t(i)];
        colors.insert(QLatin1String(keys[i]),
                      QJsonObject{{QStringLiteral("index"), index},
                                  {QStringLiteral("color"),
                                   hexColor(palette.IndexToColor(std::uint16_t(index)))}});
    }
    return colors;
}

// Set and page are the stored numbers, not the text's: "set": 0 is what the text calls set 1, and
// "page": 4 is all pages.
QJsonArray backgroundsJson(const ThemeDatabase& theme)
{
    QJsonArray list;
    for (const ThemeBackgroundEntry& e : theme.Backgrounds)
        list.append(QJsonObject{
            {QStringLiteral("set"), e.SetIndex},
            {QStringLiteral("page"), e.PageIndex},
            {QStringLiteral("startHour"), e.StartHour},
            {QStringLiteral("endHour"), e.EndHour},
            {QStringLiteral("pictureRecord"), e.PictureRecord},
        });
    return list;
}

} // namespace

// Gives only what the database holds. Whether it can be extracted is added by describe(), while
// themeJson() includes that itself.
QString themeSummary(const ThemeDatabase& theme, const QString& fileName)
{
    QString s = headerSummary(theme.Database, fileName);
    s += Texts::tr("High resolution:  %1\n")
             .arg(theme.HighResolution ? Texts::tr("yes") : Texts::tr("no"));
    s +=
        Texts::tr("MaxDepth:         %1 (%2)\n").arg(theme.MaxDepth).arg(depthName(theme.MaxDepth));
    s += colorsSummary(theme);
    s += Texts::tr("Info text:        %1\n").arg(theme.Description);
    s += backgroundsSummary(theme);
    s += picturesSummary(theme);
    return s;
}

QJsonObject themeJson(const ThemeDatabase& theme, const QString& fileName)
{
    // The header's keys and the theme's share one level, so a new key must not repeat one that
    // headerJson() uses.
    QJsonObject o = headerJson(theme.Database, fileName);
    o.insert(QStringLiteral("highResolution"), theme.HighResolution);
    o.insert(QStringLiteral("maxDepth"), theme.MaxDepth);
    o.insert(QStringLiteral("maxDepthName"), depthName(theme.MaxDepth));
    o.insert(QStringLiteral("defaultColors"), colorsJson(theme));
    o.insert(QStringLiteral("infoText"), theme.Description);
    o.insert(QStringLiteral("backgrounds"), backgroundsJson(theme));
    o.insert(QStringLiteral("pictures"), imagesJson(theme, theme.Pictures));
    o.insert(QStringLiteral("firstDigitRecord"), theme.FirstDigitRecord);
    o.insert(QStringLiteral("digits"), imagesJson(theme, theme.Digits));
    // The four narrow cells, then the two wide ones, as stored.
    o.insert(QStringLiteral("symbols"), imagesJson(theme, theme.Symbols));
    // A refusal is one more fact here, not a failure, so the object is still returned.
    // "extractable" is set after makeThemeProject() succeeds; a script finds either "notes" or
    // "notExtractableBecause". Other exceptions pass on to the caller.
    try {
        const ThemeProject project = makeThemeProject(theme, QString());
        o.insert(QStringLiteral("extractable"), true);
        o.insert(QStringLiteral("notes"), QJsonArray::fromStringList(project.Notes));
    } catch (const UserError& e) {
        o.insert(QStringLiteral("extractable"), false);
        o.insert(QStringLiteral("notExtractableBecause"), e.text());
    }
    return o;
}

// The base class copies the description, but its span still points at kOptions, which has to
// outlive the tool; as a constant at namespace scope it does.
VesterkitInspect::VesterkitInspect() : CommandLineTool(kDescription) {}

// readToolArguments() calls this only when the line parsed well and asks for neither help nor
// version. A text returned here becomes a usage error with exit status 2, and run() is not called.
QString VesterkitInspect::takeArguments(const ParsedCommandLine& parsed)
{
    extractFolder = parsed.last(Extract);
    force = parsed.has(Force);
    json = parsed.has(Json);
    // run() takes an empty folder to mean "describe only", so "--extract=" would otherwise print
    // the database instead of extracting it.
    if (parsed.has(Extract) && extractFolder.isEmpty())
        return Texts::tr("the folder name is empty");
    // run() looks at the folder first, so without this test --json would be ignored silently.
    if (json && parsed.has(Extract))
        return Texts::tr("--json describes a database; it cannot be used with --extract");
    if (parsed.operands.isEmpty())
        return Texts::tr("missing theme database");
    // Names the first operand too many: for "a.pdb b.pdb c.pdb" that is b.pdb.
    if (parsed.operands.size() > 1)
        return Texts::tr("extra operand '%1'").arg(parsed.operands[1]);
    database = parsed.operands.front();
    return QString();
}

// Chooses between two ways of reading: an extraction needs just the layout at first, a description
// the whole theme. Errors are left to runGuarded(), which prints them and makes the exit status 1.
void VesterkitInspect::run(QTextStream& out, QTextStream& err)
{
    // Records are read from the file one at a time; "-", standard input, is
    // read whole. An extraction decodes each background picture when it
    // writes its file.
    const bool standardInput = database == QLatin1String("-");
    if (!extractFolder.isEmpty()) {
        ThemeDatabase theme =
            readThemeDatabaseLayout(standardInput ? readPalmDatabaseStandardInput(database)
                                                  : readPalmDatabaseIndex(database),
                                    database);
        extract(theme, out, err);
        return;
    }
    const ThemeDatabase theme =
        standardInput ? readThemeDatabase(readPalmDatabaseStandardInput(database), database, false)
                      : readThemeDatabaseFile(database, false);
    // toJson() returns UTF-8 bytes, which are turned back into text because the stream does its
    // own encoding.
    if (json)
        out << QString::fromUtf8(QJsonDocument(themeJson(theme, database)).toJson());
    else
        describe(theme, out);
}

void VesterkitInspect::describe(const ThemeDatabase& theme, QTextStream& out) const
{
    out << themeSummary(theme, database);
    // Whether the database can become a project, and what a build of that
    // project would change.
    try {
        // No folder is needed, as the project is made for its notes alone and nothing is written.
        const ThemeProject project = makeThemeProject(theme, QString());
        for (const QString& note : project.Notes)
            out << Texts::tr("Note: %1").arg(note) << '\n';
    } catch (const UserError& e) {
        // Goes to standard output as part of the description; the exception ends here, so the exit
        // status stays 0.
        out << Texts::tr("Cannot be extracted: %1").arg(e.text()) << '\n';
    }
}

// The first makeThemeProject() call comes before writeProject() touches the disk, so a theme that
// cannot become a project throws before a folder is made.
void VesterkitInspect::extract(ThemeDatabase& theme, QTextStream& out, QTextStream& err) const
{
    // What a project cannot hold shows in the layout already; the notes
    // need what decoding the pictures found.
    ThemeProject project = makeThemeProject(theme, extractFolder);
    const QStringList files = writeProject(theme, database, project, extractFolder, force);
    // Replaces the notes instead of adding to them: the second call sees the theme with the
    // decoding's findings and returns the full list, so appending would repeat the earlier ones.
    project.Notes = makeThemeProject(theme, extractFolder).Notes;
    // Notes go to `err` under the program's name, which leaves standard output with file names
    // only, one to a line.
    for (const QString& note : project.Notes)
        err << program() << ": " << Texts::tr("note: %1").arg(note) << '\n';
    // Reached only if writeProject() did not throw, so no file is listed after a failed
    // extraction.
    for (const QString& file : files)
        out << file << '\n';
}

} // namespace vk
