// SPDX-License-Identifier: MIT
#include "database/ThemeBuild.h"

#include "database/PDBFile.h"
#include "database/ThemeBuildPictures.h"
#include "database/ThemeFormat.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/FileIdentity.h"
#include "platform/PathParts.h"
#include "platform/Text8Bit.h"
#include "platform/UserError.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QThread>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::ThemeBuild)
};

void report(ProgressSink* progress, const QString& text)
{
    if (progress)
        progress->SetText(text);
}

// One distinct background picture: the path as its first entry spells it,
// which is the one loaded (a file system may tell letter case apart), and
// the lower-cased key that entries share.
struct Picture {
    QString path;
    QString key;
};

// A Palm record holds at most 64 KB; a high-resolution background at 65k
// colours takes 24 + 2 * 240 * 186 = 89,304 bytes.
bool backgroundsFitARecord(const TThemeDocument& doc)
{
    return doc.Backgrounds.isEmpty() || !(doc.HighResolution && doc.BackDepth == kDepth65k);
}

void checkDepth(int depth, int lowest, const char* message)
{
    if (depth < lowest || depth > kDepth65k)
        throw UserError(Texts::tr(message).arg(depth));
}

void checkColor(WinColor color, const QString& what)
{
    if (color > kWhite)
        throw UserError(Texts::tr("Color value %1 of the %2 is out of range")
                            .arg(QString::number(color), what));
}

void checkStrip(const QImage& strip, QSize needed, const char* message)
{
    if (strip.width() < needed.width() || strip.height() < needed.height())
        throw UserError(Texts::tr(message)
                            .arg(strip.width())
                            .arg(strip.height())
                            .arg(needed.width())
                            .arg(needed.height()));
}

// Everything that would stop the build half-way and that the document alone
// tells, so that a theme that cannot be built is refused before any picture
// is read.
void checkBuildable(const TThemeDocument& doc, bool digits, bool symbols)
{
    if (doc.Backgrounds.size() > kMaxBackgrounds)
        throw UserError(Texts::tr("A theme can hold at most %1 backgrounds; this one has %2")
                            .arg(kMaxBackgrounds)
                            .arg(doc.Backgrounds.size()));

    checkDepth(doc.BackDepth, kDepth4Gray,
               QT_TRANSLATE_NOOP("vk::ThemeBuild",
                                 "The color depth %1 of the backgrounds is out of range"));
    if (digits)
        checkDepth(doc.NumbersDepth, kDepth1Bit,
                   QT_TRANSLATE_NOOP("vk::ThemeBuild",
                                     "The color depth %1 of the digits is out of range"));
    if (doc.HasSymbols)
        checkDepth(doc.SymbolsDepth, kDepth1Bit,
                   QT_TRANSLATE_NOOP("vk::ThemeBuild",
                                     "The color depth %1 of the symbols is out of range"));

    if (!backgroundsFitARecord(doc))
        throw UserError(
            Texts::tr("A high resolution theme cannot have backgrounds with 65k colors: "
                      "each would take 89,304 bytes, more than a Palm record can hold. "
                      "Choose fewer colors for the backgrounds."));

    checkColor(doc.ColorB, Texts::tr("normal text background"));
    checkColor(doc.ColorF, Texts::tr("normal text color"));
    checkColor(doc.ColorBI, Texts::tr("selected text background"));
    checkColor(doc.ColorFI, Texts::tr("selected text color"));
    if (digits && doc.NumbersTransparent)
        checkColor(doc.NumbersTransColor, Texts::tr("transparent color of the digits"));
    if (symbols && doc.SymbolsTransparent)
        checkColor(doc.SymbolsTransColor, Texts::tr("transparent color of the symbols"));

    if (digits)
        checkStrip(doc.NumbersImage, doc.numbersStripSize(),
                   QT_TRANSLATE_NOOP(
                       "vk::ThemeBuild",
                       "The digit strip is %1 x %2 pixels, smaller than the %3 x %4 it needs"));
    if (symbols)
        checkStrip(doc.SymbolsImage, doc.symbolsStripSize(),
                   QT_TRANSLATE_NOOP(
                       "vk::ThemeBuild",
                       "The symbols strip is %1 x %2 pixels, smaller than the %3 x %4 it needs"));
}

// The database's bytes, front to back, as its records are made. The sizes of
// all records are known before the first is made, so the header and record
// list go first and each record follows as soon as it exists: only the
// record at hand is held in memory.
class RecordStream
{
public:
    RecordStream(DatabaseSink& sink, const TPDBFile& db, std::vector<std::uint32_t> sizes)
        : m_sink(sink), m_sizes(std::move(sizes)), m_device(m_sink.device()),
          m_written(m_device && db.WriteHead(*m_device, m_sizes))
    {
    }

    void add(const QByteArray& record)
    {
        if (m_next >= m_sizes.size() || std::uint32_t(record.size()) != m_sizes[m_next])
            throw std::logic_error("a theme record does not have the size laid out for it");
        ++m_next;
        // After a refused write nothing more is written; the build goes on so
        // that an error of the theme is reported before the sink's.
        if (m_written && !record.isEmpty())
            m_written = m_device->write(record) == record.size();
    }

    void finish()
    {
        if (m_next != m_sizes.size())
            throw std::logic_error("a theme record laid out was not made");
        m_sink.finish(m_written);
    }

private:
    DatabaseSink& m_sink;
    std::vector<std::uint32_t> m_sizes;
    std::size_t m_next = 0;
    QIODevice* const m_device;
    bool m_written;
};

// The three records before the pictures, the distinct pictures in the
// order of their first use, which is the order of their records, and where
// every record goes.
struct ThemeHead {
    ThemeLayout layout;
    QByteArray table;
    QByteArray info;
    QByteArray text;
    std::vector<Picture> pictures;
};

ThemeHead makeHead(const TThemeDocument& doc, bool digits, bool symbols)
{
    ThemeHead head;
    QList<ThemeBackgroundEntry> entries;
    QHash<QString, int> recordOfKey; // lower-cased path -> picture record index
    for (const BackgroundData& entry : doc.Backgrounds) {
        const QString key = entry.ImageFile.toLower();
        auto found = recordOfKey.constFind(key);
        if (found == recordOfKey.constEnd()) {
            found = recordOfKey.insert(key, ThemeLayout::pictureRecord(int(head.pictures.size())));
            head.pictures.push_back(Picture{entry.ImageFile, key});
        }
        entries.append(ThemeBackgroundEntry{.SetIndex = entry.SetIndex,
                                            .PageIndex = entry.PageIndex,
                                            .StartHour = entry.StartHour,
                                            .EndHour = entry.EndHour,
                                            .PictureRecord = found.value()});
    }
    head.layout = ThemeLayout{int(head.pictures.size()), digits, symbols};
    head.table = writeBackgroundTable(head.layout.firstDigitRecord(), entries);

    // The default text colours are always indexes of the 256-colour table,
    // whatever depth the pictures have.
    TPalmPalette palette;
    palette.mode = kDepth256;
    ThemeInfo info;
    info.HighResolution = doc.HighResolution ? 1 : 0;
    info.MaxDepth = std::uint8_t(themeMaxDepth(doc));
    const WinColor colors[4] = {doc.ColorB, doc.ColorF, doc.ColorBI, doc.ColorFI};
    for (int i = 0; i < 4; ++i)
        info.ColorIndexes[std::size_t(i)] = palette.ColorToIndex(colors[i]);
    head.info = writeThemeInfo(info);

    head.text = toWindows1252(doc.Description);
    head.text.append('\0');
    return head;
}

// Every record's size, which follows from the pictures' sizes and depths
// alone.
std::vector<std::uint32_t> recordSizes(const TThemeDocument& doc, const ThemeHead& head)
{
    const ThemeLayout& layout = head.layout;
    std::vector<std::uint32_t> sizes{std::uint32_t(head.table.size()),
                                     std::uint32_t(head.info.size()),
                                     std::uint32_t(head.text.size())};
    const QSize back = doc.backgroundSize();
    sizes.insert(sizes.end(), std::size_t(layout.pictureCount),
                 std::uint32_t(palmBitmapSize(back.width(), back.height(), doc.BackDepth)));
    const QSize cell = doc.numbersCellSize();
    if (layout.digits)
        sizes.insert(sizes.end(), kDigitCount,
                     std::uint32_t(palmBitmapSize(cell.width(), cell.height(), doc.NumbersDepth)));
    for (int i = 0; layout.symbols && i < kSymbolCount; ++i) {
        const QRect c = symbolCell(i, doc.HighResolution);
        sizes.push_back(std::uint32_t(palmBitmapSize(c.width(), c.height(), doc.SymbolsDepth)));
    }
    return sizes;
}

void addPictures(const TThemeDocument& doc, const std::vector<Picture>& pictures,
                 const BuildOptions& options, RecordStream& out, ProgressSink* progress)
{
    std::vector<QString> paths;
    paths.reserve(pictures.size());
    for (const Picture& picture : pictures)
        paths.push_back(picture.path);
    BackgroundRecords records(std::move(paths), doc.backgroundSize(), doc.BackDepth, doc.BackDither,
                              options.threads > 0 ? options.threads : QThread::idealThreadCount());
    for (std::size_t j = 0; j < pictures.size(); ++j) {
        const EncodedPicture& encoded = records.take(j);
        if (encoded.loadError)
            std::rethrow_exception(encoded.loadError);
        if (progress)
            progress->SetItemText(Texts::tr("Adding %1").arg(fileNamePart(pictures[j].key)));
        if (encoded.encodeError)
            std::rethrow_exception(encoded.encodeError);
        out.add(encoded.record);
    }
}

void addStrips(const TThemeDocument& doc, const ThemeLayout& layout, RecordStream& out)
{
    TPalmPalette palette;
    const QSize cell = doc.numbersCellSize();
    for (int i = 0; layout.digits && i < kDigitCount; ++i)
        out.add(EncodePalmBitmap(palette, doc.NumbersImage, i * cell.width(), cell.width(),
                                 cell.height(), doc.NumbersDepth, doc.NumbersTransparent,
                                 doc.NumbersTransColor));
    for (int i = 0; layout.symbols && i < kSymbolCount; ++i) {
        const QRect c = symbolCell(i, doc.HighResolution);
        out.add(EncodePalmBitmap(palette, doc.SymbolsImage, c.left(), c.width(), c.height(),
                                 doc.SymbolsDepth, doc.SymbolsTransparent, doc.SymbolsTransColor));
    }
}

} // namespace

void CreateThemeDatabase(const TThemeDocument& doc, DatabaseSink& sink, ProgressSink* progress,
                         const BuildOptions& options)
{
    // Digits are written when the strip is present, whatever HasNumbers says;
    // symbols only after digits, since nothing else points to them.
    const bool digits = doc.NumbersImagePresent;
    const bool symbols = digits && doc.HasSymbols;
    checkBuildable(doc, digits, symbols);

    report(progress, Texts::tr("Start"));
    TPDBFile db;
    db.setDatabaseName(doc.Name);
    db.DatabaseType = QLatin1String(kThemeType);
    db.Creator = QLatin1String(kThemeCreator);

    report(progress, Texts::tr("Adding info"));
    const ThemeHead head = makeHead(doc, digits, symbols);
    RecordStream out(sink, db, recordSizes(doc, head));
    out.add(head.table);
    out.add(head.info);
    out.add(head.text);

    report(progress, Texts::tr("Adding images"));
    addPictures(doc, head.pictures, options, out, progress);
    report(progress, Texts::tr("Adding symbols"));
    addStrips(doc, head.layout, out);
    report(progress, Texts::tr("Done"));
    out.finish();
}

void checkOutputIsNoInput(const TThemeDocument& doc, const QString& outputPath)
{
    // Compared as files, not as spellings: a second name of a picture (a
    // link, "./", a parent-folder step) is the same picture.
    const QByteArray output = fileIdentity(outputPath);
    if (output.isEmpty())
        return; // nothing there yet, so nothing of the theme
    if (!doc.FileName.isEmpty() && fileIdentity(doc.FileName) == output)
        throw UserError(
            Texts::tr("The output file %1 is the project file %2").arg(outputPath, doc.FileName));
    QStringList pictures;
    for (const BackgroundData& entry : doc.Backgrounds)
        pictures.append(entry.ImageFile);
    if (doc.NumbersImagePresent)
        pictures.append(doc.NumbersImageFile);
    if (doc.HasSymbols)
        pictures.append(doc.SymbolsFile);
    for (const QString& picture : pictures)
        if (!picture.isEmpty() && fileIdentity(picture) == output)
            throw UserError(Texts::tr("The output file %1 is the picture %2 of the theme; the "
                                      "database would replace it")
                                .arg(outputPath, picture));
}

void CreateThemeDatabase(const TThemeDocument& doc, const QString& outputPath,
                         ProgressSink* progress, const BuildOptions& options)
{
    checkOutputIsNoInput(doc, outputPath);
    FileDatabaseSink sink(outputPath);
    CreateThemeDatabase(doc, sink, progress, options);
}

QByteArray buildThemeInMemory(const TThemeDocument& doc, ProgressSink* progress,
                              const BuildOptions& options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DeviceDatabaseSink sink(buffer);
    CreateThemeDatabase(doc, sink, progress, options);
    buffer.close();
    return bytes;
}

namespace
{

// Counts what is written and keeps only the header, for its record count.
class CountingDevice : public QIODevice
{
public:
    qint64 written = 0;
    QByteArray header;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (header.size() < kPdbHeaderSize)
            header.append(data, qsizetype(std::min<qint64>(size, kPdbHeaderSize - header.size())));
        written += size;
        return size;
    }
};

} // namespace

ThemeDatabaseSize checkThemeDatabase(const TThemeDocument& doc, ProgressSink* progress,
                                     const BuildOptions& options)
{
    CountingDevice counter;
    counter.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    DeviceDatabaseSink sink(counter);
    CreateThemeDatabase(doc, sink, progress, options);
    ThemeDatabaseSize size;
    size.bytes = counter.written;
    if (counter.header.size() == kPdbHeaderSize)
        size.records = readPdbHeader(counter.header).numRecords;
    return size;
}

FileDatabaseSink::FileDatabaseSink(const QString& path) : m_file(path) {}

FileDatabaseSink::FileDatabaseSink(int descriptor, const QString& name) : m_file(descriptor, name)
{
}

QIODevice* FileDatabaseSink::device()
{
    if (!m_tried) {
        m_tried = true;
        m_opened = m_file.open();
    }
    return m_opened ? &m_file.device() : nullptr;
}

void FileDatabaseSink::finish(bool written)
{
    m_file.commit(written && m_opened);
}

void DeviceDatabaseSink::finish(bool written)
{
    if (!written)
        throw UserError(Texts::tr("Cannot write the theme database"));
}

QString themeSavedMessage(const QString& name, const QString& path)
{
    return Texts::tr("Theme \"%1\" saved as \"%2\"").arg(name, path);
}

} // namespace vk
