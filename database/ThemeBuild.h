// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ProgressSink.h"

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vk
{

class TThemeDocument;

// Where a build writes the database's bytes, front to back, while it builds
// the records. A failure to open or to write is held until finish(), so that
// an error of the theme itself (a missing picture) is the one reported.
class DatabaseSink
{
public:
    virtual ~DatabaseSink() = default;
    // The device to write to, opened at the first call; null when it cannot
    // be opened.
    virtual QIODevice* device() = 0;
    // Called once after the last byte, with whether every write was accepted.
    // Makes the bytes final or throws UserError.
    virtual void finish(bool written) = 0;
};

// A theme database file: a temporary file beside `path`, which replaces
// `path` in one step in finish(), once the whole database is on the disk. A
// build that fails, or a sink that goes away before finish(), leaves `path`
// exactly as it was. A character device or a FIFO is written straight into,
// and nothing else but a regular file is replaced (SafeFile). finish() throws
// "Cannot create file <path>: <reason>".
class FileDatabaseSink final : public DatabaseSink
{
public:
    explicit FileDatabaseSink(const QString& path);
    // Writes straight into an open descriptor (standard output), called
    // `name` in messages.
    FileDatabaseSink(int descriptor, const QString& name);
    QIODevice* device() override;
    void finish(bool written) override;

private:
    SafeFile m_file;
    bool m_tried = false;
    bool m_opened = false;
};

// Any device already open for writing, such as a QBuffer for a database in
// memory; bytes go at its current position. A failed build leaves part of a
// database there. finish() throws "Cannot write the theme database" when the
// device refused a write.
class DeviceDatabaseSink final : public DatabaseSink
{
public:
    explicit DeviceDatabaseSink(QIODevice& device) : m_device(device) {}
    QIODevice* device() override { return &m_device; }
    void finish(bool written) override;

private:
    QIODevice& m_device;
};

// How a build uses the machine; the bytes it writes never depend on it.
struct BuildOptions {
    // How many threads load and encode the background pictures: 0 for one
    // per core, 1 for all of the work on the calling thread.
    int threads = 0;
};

// The most backgrounds the background table can describe.
inline constexpr int kMaxBackgrounds = 10922;

// Compiles the theme into a theme database written to `sink`. Records, in
// this order: the background table, the theme info, the info text, one
// picture per distinct background file, the ten digits and the six symbols.
//
// Reports "Start", "Adding info", "Adding images", "Adding <file>" per
// picture, "Adding symbols" and "Done" to `progress` (which may be null),
// on the calling thread. Throws UserError when the theme cannot be built,
// naming the first background picture, in list order, that fails; a file
// sink then leaves its file untouched. The document is only read.
void CreateThemeDatabase(const TThemeDocument& doc, DatabaseSink& sink, ProgressSink* progress,
                         const BuildOptions& options = {});

// Refuses an output file that is one of the files the theme is made from:
// the project file (doc.FileName) or a picture the build reads (every
// background, the digit strip's file, the symbols file), compared by file
// identity. Throws UserError naming both.
void checkOutputIsNoInput(const TThemeDocument& doc, const QString& outputPath);

// The same into the file `outputPath`, replacing an existing file only by a
// complete new one (FileDatabaseSink). An output that is one of the theme's
// own files is refused first (checkOutputIsNoInput).
void CreateThemeDatabase(const TThemeDocument& doc, const QString& outputPath,
                         ProgressSink* progress, const BuildOptions& options = {});

// The same into memory: returns the bytes CreateThemeDatabase would write to
// a file, touching no file but the pictures it reads. For previews and for
// checking that a theme builds.
QByteArray buildThemeInMemory(const TThemeDocument& doc, ProgressSink* progress = nullptr,
                              const BuildOptions& options = {});

// What a build of the theme writes, counted but not kept: the same build
// (every picture read and encoded, the same progress texts and errors),
// touching no file but the pictures, in memory that does not grow with the
// theme. For checking that a theme builds.
struct ThemeDatabaseSize {
    qint64 bytes = 0;
    int records = 0;
};
ThemeDatabaseSize checkThemeDatabase(const TThemeDocument& doc, ProgressSink* progress = nullptr,
                                     const BuildOptions& options = {});

// The message shown after a successful build: Theme "<name>" saved as "<path>".
QString themeSavedMessage(const QString& name, const QString& path);

} // namespace vk
