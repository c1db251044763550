// SPDX-License-Identifier: MIT
#pragma once

// netpbm's Palm bitmap decoder, palmtopnm, as a reference that owes nothing
// to our own decoder: it shows a pixel value as netpbm knows the handheld
// shows it. palmtopnm carries the handheld's 8-bit system palette inside
// itself (a bitmap without a colour table is decoded with it); netpbm ships
// the same palette as /usr/share/netpbm/palmcolor8.map, which the tests read
// to compare with our table. ./setup.sh installs netpbm.

#include "support/ProgramRun.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <optional>

namespace vk::test
{

inline constexpr char kPalmColorMap[] = "/usr/share/netpbm/palmcolor8.map";

inline QString palmtopnmProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("palmtopnm"));
}

// Reads a binary PNM picture (P4, P5 or P6) into Format_RGB32, each sample
// scaled from 0..maxval to 0..255 (exact for the maxvals 3 and 15 palmtopnm
// writes for 4 and 16 grays). A null picture for anything else.
inline QImage readPnm(const QByteArray& data)
{
    qsizetype at = 0;
    const auto token = [&]() -> QByteArray {
        while (at < data.size() && (std::isspace(uchar(data[at])) || data[at] == '#')) {
            if (data[at] == '#')
                while (at < data.size() && data[at] != '\n')
                    ++at;
            else
                ++at;
        }
        const qsizetype start = at;
        while (at < data.size() && !std::isspace(uchar(data[at])))
            ++at;
        return data.mid(start, at - start);
    };
    const QByteArray magic = token();
    const int width = token().toInt(), height = token().toInt();
    const int maxval = magic == "P4" ? 1 : token().toInt();
    ++at; // the one white-space character before the samples
    if (width <= 0 || height <= 0 || maxval <= 0 || maxval > 255)
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData()) + at;
    const qsizetype left = data.size() - at;
    const auto scaled = [maxval](int v) { return v * 255 / maxval; };
    if (magic == "P4") {
        const int rowBytes = (width + 7) / 8;
        if (left < qsizetype(rowBytes) * height)
            return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool dark = bytes[y * rowBytes + x / 8] & (0x80 >> (x % 8));
                picture.setPixel(x, y, dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
    } else if (magic == "P5") {
        if (left < qsizetype(width) * height)
            return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int g = scaled(bytes[y * width + x]);
                picture.setPixel(x, y, qRgb(g, g, g));
            }
    } else if (magic == "P6") {
        if (left < qsizetype(3) * width * height)
            return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uchar* p = bytes + 3 * (qsizetype(y) * width + x);
                picture.setPixel(x, y, qRgb(scaled(p[0]), scaled(p[1]), scaled(p[2])));
            }
    } else {
        return {};
    }
    return picture;
}

// The Palm bitmap record as palmtopnm decodes it; a null picture, and a test
// failure, when palmtopnm is missing or refuses the record.
inline QImage decodeWithNetpbm(const QByteArray& record)
{
    const QString program = palmtopnmProgram();
    if (program.isEmpty()) {
        ADD_FAILURE() << "palmtopnm is not installed; ./setup.sh installs netpbm";
        return {};
    }
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("record.palm")));
    if (!in.open(QIODevice::WriteOnly) || in.write(record) != record.size()) {
        ADD_FAILURE() << "cannot write the record for palmtopnm";
        return {};
    }
    in.close();
    ProgramOptions options;
    options.standardOutputFile = dir.filePath(QStringLiteral("picture.pnm"));
    const ProgramRun run = runProgram(program, {in.fileName()}, options);
    if (run.exitCode != 0) {
        ADD_FAILURE() << "palmtopnm failed: " << run.err.toStdString();
        return {};
    }
    QFile out(options.standardOutputFile);
    if (!out.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "palmtopnm wrote nothing";
        return {};
    }
    const QImage picture = readPnm(out.readAll());
    EXPECT_FALSE(picture.isNull()) << "palmtopnm's output is not a binary PNM picture";
    return picture;
}

// The 256 colours of netpbm's palmcolor8.map (a plain PPM, one pixel per
// entry), or nothing when the file is missing or not of that form.
inline std::optional<std::array<QRgb, 256>> netpbmPalette()
{
    QFile file(QString::fromLatin1(kPalmColorMap));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    QString magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    if (magic != QLatin1String("P3") || width * height != 256 || maxval != 255)
        return std::nullopt;
    std::array<QRgb, 256> colours{};
    for (QRgb& c : colours) {
        int r = -1, g = -1, b = -1;
        in >> r >> g >> b;
        if (in.status() != QTextStream::Ok || r < 0 || g < 0 || b < 0)
            return std::nullopt;
        c = qRgb(r, g, b);
    }
    return colours;
}

} // namespace vk::test
