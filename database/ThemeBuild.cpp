// SPDX-License-Identifier: MIT
#include "database/ThemeBuild.h"

#include "database/PDBFile.h"
#include "database/ThemeBuildPictures.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/BigEndian.h"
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

#include <exception>
#include <stdexcept>
#include <vector>

namespace vk
{

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("vk", text);
}

void report(TProgressSink* progress, const QString& text)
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
        throw UserError(tr(message).arg(depth));
}

void checkColor(WinColor color, const QString& what)
{
    if (color > kWhite)
        throw UserError(
            tr("Color value %1 of the %2 is out of range").arg(QString::number(color), what));
}

void checkStrip(const QImage& strip, QSize needed, const char* message)
{
    if (strip.width() < needed.width() || strip.height() < needed.height())
        throw UserError(tr(message)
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
        throw UserError(tr("A theme can hold at most %1 backgrounds; this one has %2")
                            .arg(kMaxBackgrounds)
                            .arg(doc.Backgrounds.size()));

    checkDepth(doc.BackDepth, kDepth4Gray,
               QT_TRANSLATE_NOOP("vk", "The color depth %1 of the backgrounds is out of range"));
    if (digits)
        checkDepth(doc.NumbersDepth, kDepth1Bit,
                   QT_TRANSLATE_NOOP("vk", "The color depth %1 of the digits is out of range"));
    if (doc.HasSymbols)
        checkDepth(doc.SymbolsDepth, kDepth1Bit,
                   QT_TRANSLATE_NOOP("vk", "The color depth %1 of the symbols is out of range"));

    if (!backgroundsFitARecord(doc))
        throw UserError(tr("A high resolution theme cannot have backgrounds with 65k colors: "
                           "each would take 89,304 bytes, more than a Palm record can hold. "
                           "Choose fewer colors for the backgrounds."));

    checkColor(doc.ColorB, tr("normal text background"));
    checkColor(doc.ColorF, tr("normal text color"));
    checkColor(doc.ColorBI, tr("selected text background"));
    checkColor(doc.ColorFI, tr("selected text color"));
    if (digits && doc.NumbersTransparent)
        checkColor(doc.NumbersTransColor, tr("transparent color of the digits"));
    if (symbols && doc.SymbolsTransparent)
        checkColor(doc.SymbolsTransColor, tr("transparent color of the symbols"));

    if (digits)
        checkStrip(
            doc.NumbersImage, doc.NumbersStripSize(),
            QT_TRANSLATE_NOOP(
                "vk", "The digit strip is %1 x %2 pixels, smaller than the %3 x %4 it needs"));
    if (symbols)
        checkStrip(
            doc.SymbolsImage, doc.SymbolsStripSize(),
            QT_TRANSLATE_NOOP(
                "vk", "The symbols strip is %1 x %2 pixels, smaller than the %3 x %4 it needs"));
}

// The database's bytes, front to back, as its records are made. The sizes of
// all records are known before the first is made, so the header and record
// list go first and each record follows as soon as it exists: only the
// record at hand is held in memory.
class RecordStream
{
public:
    RecordStream(TDatabaseSink& sink, const TPDBFile& db, std::vector<std::uint32_t> sizes)
        : m_sink(sink), m_sizes(std::move(sizes))
    {
        m_device = m_sink.Device();
        m_written = m_device && db.WriteHead(*m_device, m_sizes);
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
        m_sink.Finish(m_written);
    }

private:
    TDatabaseSink& m_sink;
    std::vector<std::uint32_t> m_sizes;
    std::size_t m_next = 0;
    QIODevice* m_device = nullptr;
    bool m_written = false;
};

} // namespace

void CreateThemeDatabase(const TThemeDocument& doc, TDatabaseSink& sink, TProgressSink* progress,
                         const TBuildOptions& options)
{
    // Digits are written when the strip is present, whatever HasNumbers says;
    // symbols only after digits, since nothing else points to them.
    const bool digits = doc.NumbersImagePresent;
    const bool symbols = digits && doc.HasSymbols;
    checkBuildable(doc, digits, symbols);

    report(progress, tr("Start"));

    TPDBFile db;
    db.setDatabaseName(doc.Name);
    db.DatabaseType = QStringLiteral("Orvt");
    db.Creator = QStringLiteral("Orvl");

    report(progress, tr("Adding info"));

    // Record 0, the background table: FirstDigitRecord, BackgroundCount, then
    // SetIndex, PageIndex, StartHour, EndHour and PictureRecord per entry.
    const auto backgroundCount = int(doc.Backgrounds.size());
    QByteArray table(4 + 6 * backgroundCount, '\0');
    char* const tableBytes = table.data();
    putBigEndian16(tableBytes + 2, std::uint16_t(backgroundCount));

    std::vector<Picture> pictures;
    QHash<QString, int> recordOfKey; // lower-cased path -> picture record index
    int next = 3;
    for (int k = 0; k < backgroundCount; ++k) {
        const BackgroundData& entry = doc.Backgrounds[k];
        char* at = tableBytes + 4 + 6 * k;
        at[0] = char(entry.SetIndex);
        at[1] = char(entry.PageIndex);
        at[2] = char(entry.StartHour);
        at[3] = char(entry.EndHour);
        const QString key = entry.ImageFile.toLower();
        auto found = recordOfKey.constFind(key);
        if (found == recordOfKey.constEnd()) {
            found = recordOfKey.insert(key, next++);
            pictures.push_back(Picture{entry.ImageFile, key});
        }
        putBigEndian16(at + 4, std::uint16_t(found.value()));
    }
    // The digit records follow the pictures.
    putBigEndian16(tableBytes, std::uint16_t(digits ? next : 0));

    // Record 1, the theme info. The default text colours are always indexes of
    // the 256-colour table, whatever depth the pictures have.
    int maxDepth = doc.BackDepth;
    if (digits && doc.NumbersDepth > maxDepth)
        maxDepth = doc.NumbersDepth;
    if (doc.HasSymbols && doc.SymbolsDepth > maxDepth)
        maxDepth = doc.SymbolsDepth;

    TPalmPalette palette;
    palette.mode = kDepth256;
    QByteArray info(12, '\0');
    info[0] = char(doc.HighResolution ? 1 : 0);
    info[1] = char(maxDepth);
    info[3] = char(palette.ColorToIndex(doc.ColorB));
    info[4] = char(palette.ColorToIndex(doc.ColorF));
    info[5] = char(palette.ColorToIndex(doc.ColorBI));
    info[6] = char(palette.ColorToIndex(doc.ColorFI));

    // Record 2, the info text with its terminating zero.
    QByteArray text = toWindows1252(doc.Description);
    text.append('\0');

    // Every picture record's size follows from its size and depth alone.
    const QSize backSize = doc.BackgroundSize();
    const int cellWidth = doc.NumbersCellSize().width();
    const int height = doc.NumbersCellSize().height();
    // The symbols strip holds two wide cells, then four narrow ones; the
    // database lists the narrow cells first.
    const int wide = doc.HighResolution ? 72 : 48;
    const int narrow = doc.HighResolution ? 12 : 8;
    std::vector<std::uint32_t> sizes{std::uint32_t(table.size()), std::uint32_t(info.size()),
                                     std::uint32_t(text.size())};
    sizes.insert(sizes.end(), pictures.size(),
                 std::uint32_t(PalmBitmapSize(backSize.width(), backSize.height(), doc.BackDepth)));
    if (digits)
        sizes.insert(sizes.end(), 10,
                     std::uint32_t(PalmBitmapSize(cellWidth, height, doc.NumbersDepth)));
    if (symbols) {
        sizes.insert(sizes.end(), 4,
                     std::uint32_t(PalmBitmapSize(narrow, height, doc.SymbolsDepth)));
        sizes.insert(sizes.end(), 2, std::uint32_t(PalmBitmapSize(wide, height, doc.SymbolsDepth)));
    }

    RecordStream out(sink, db, std::move(sizes));
    out.add(table);
    out.add(info);
    out.add(text);

    report(progress, tr("Adding images"));
    std::vector<QString> paths;
    paths.reserve(pictures.size());
    for (const Picture& picture : pictures)
        paths.push_back(picture.path);
    TBackgroundRecords records(std::move(paths), backSize, doc.BackDepth, doc.BackDither,
                               options.threads > 0 ? options.threads : QThread::idealThreadCount());
    for (std::size_t j = 0; j < pictures.size(); ++j) {
        const Picture& picture = pictures[j];
        const EncodedPicture& encoded = records.take(j);
        if (encoded.loadError)
            std::rethrow_exception(encoded.loadError);
        report(progress, tr("Adding %1").arg(fileNamePart(picture.key)));
        if (encoded.encodeError)
            std::rethrow_exception(encoded.encodeError);
        out.add(encoded.record);
    }

    report(progress, tr("Adding symbols"));

    if (digits) {
        for (int i = 0; i < 10; ++i)
            out.add(EncodePalmBitmap(palette, doc.NumbersImage, i * cellWidth, cellWidth, height,
                                     doc.NumbersDepth, doc.NumbersTransparent,
                                     doc.NumbersTransColor));
    }
    if (symbols) {
        const auto addSymbol = [&](int left, int width) {
            out.add(EncodePalmBitmap(palette, doc.SymbolsImage, left, width, height,
                                     doc.SymbolsDepth, doc.SymbolsTransparent,
                                     doc.SymbolsTransColor));
        };
        for (int i = 0; i < 4; ++i)
            addSymbol(2 * wide + i * narrow, narrow);
        for (int i = 0; i < 2; ++i)
            addSymbol(i * wide, wide);
    }

    report(progress, tr("Done"));
    out.finish();
}

void CreateThemeDatabase(const TThemeDocument& doc, const QString& outputPath,
                         TProgressSink* progress, const TBuildOptions& options)
{
    TFileDatabaseSink sink(outputPath);
    CreateThemeDatabase(doc, sink, progress, options);
}

QByteArray BuildThemeInMemory(const TThemeDocument& doc, TProgressSink* progress,
                              const TBuildOptions& options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TDeviceDatabaseSink sink(buffer);
    CreateThemeDatabase(doc, sink, progress, options);
    buffer.close();
    return bytes;
}

TFileDatabaseSink::TFileDatabaseSink(const QString& path) : m_file(path) {}

QIODevice* TFileDatabaseSink::Device()
{
    if (!m_tried) {
        m_tried = true;
        m_opened = m_file.open();
    }
    return m_opened ? &m_file.device() : nullptr;
}

void TFileDatabaseSink::Finish(bool written)
{
    m_file.commit(written && m_opened);
}

void TDeviceDatabaseSink::Finish(bool written)
{
    if (!written)
        throw UserError(tr("Cannot write the theme database"));
}

QString ThemeSavedMessage(const QString& name, const QString& path)
{
    return QCoreApplication::translate("vk", "Theme \"%1\" saved as \"%2\"").arg(name, path);
}

} // namespace vk
