// SPDX-License-Identifier: MIT
// Arbitrary bytes as a theme database file read the way vesterkit-inspect
// describes one: its header and record list read from the file, each record's
// bytes read from it only when wanted. The first two bytes of the input say
// how much of the file is left once the list has been read (a file that
// shrinks meanwhile); the rest is the file. Each record then reads as the
// whole file's reader finds it, or fails with a message; never a crash, a
// hang or a record of other bytes.

#include "FuzzSupport.h"

#include "database/PDBReader.h"
#include "database/ThemeReader.h"
#include "platform/UserError.h"

#include <QFile>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    if (size < 2)
        return 0;
    const unsigned keep = (unsigned(data[0]) << 8) | data[1];
    const QByteArray bytes = fuzz::inputBytes(data + 2, size - 2);
    const QString file = fuzz::scratchPath(QStringLiteral("fuzz.pdb"));
    if (!fuzz::writePlainFile(file, bytes))
        fuzz::Broken("the input could be written");

    PalmDatabase whole;
    PalmDatabase index;
    try {
        index = readPalmDatabaseIndex(file);
    } catch (const UserError&) {
        try {
            readPalmDatabase(bytes, file);
        } catch (const UserError&) {
            return 0;
        }
        fuzz::Broken("a database whose list cannot be read from its file reads whole");
    }
    try {
        whole = readPalmDatabase(bytes, file);
    } catch (const UserError&) {
        fuzz::Broken("a database whose list reads from its file is refused whole");
    }
    if (whole.Records.size() != index.Records.size())
        fuzz::Broken("the file's record list is the whole file's");

    // The file shrinks to `left` bytes after its list has been read.
    const qint64 left = bytes.size() * qint64(keep) / 0xFFFF;
    if (!QFile::resize(file, left))
        fuzz::Broken("the file could be cut");
    for (int i = 0; i < index.Records.size(); ++i) {
        const PdbReadRecord& record = whole.Records[i];
        try {
            if (recordBytes(index, i) != record.Data)
                fuzz::Broken("a record read from the file holds other bytes than the whole file's");
        } catch (const UserError&) {
            if (record.Offset + record.Size <= left)
                fuzz::Broken("a record that the file still holds could not be read");
        }
    }
    // Described as vesterkit-inspect describes it: a message or a theme.
    try {
        readThemeDatabase(index, file, false);
    } catch (const UserError&) {
    }
    return 0;
}
