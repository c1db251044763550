// SPDX-License-Identifier: MIT
#include "platform/PathParts.h"
#include "platform/Text8Bit.h"
#include "platform/WinColor.h"

#include <gtest/gtest.h>

using namespace vk;

TEST(Text8Bit, RoundTripsTheCodePageAndMarksTheRest)
{
    const QString text = QString::fromUtf8("Caf\u00e9 \u20ac5 \u201cok\u201d \u00ff");
    const QByteArray bytes = toWindows1252(text);
    EXPECT_EQ(bytes, QByteArray("Caf\xe9 \x80"
                                "5 \x93ok\x94 \xff"));
    EXPECT_EQ(fromWindows1252(bytes), text);
    // One byte a character; what the code page lacks becomes '?'.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\u65e5\u672c x")), QByteArray("?? x"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\U0001F600")), QByteArray("?"));
}

TEST(PathParts, FolderNameAndExtension)
{
    EXPECT_EQ(folderPart("/home/pat/themes/night.ovt"), "/home/pat/themes/");
    EXPECT_EQ(fileNamePart("/home/pat/themes/night.ovt"), "night.ovt");
    EXPECT_EQ(folderPart("night.ovt"), "");
    EXPECT_EQ(fileNamePart("night.ovt"), "night.ovt");
    EXPECT_EQ(replaceExtension("/t/night.ovt", ".pdb"), "/t/night.pdb");
    EXPECT_EQ(replaceExtension("/t.d/night", ".pdb"), "/t.d/night.pdb");
    EXPECT_EQ(replaceExtension("/t/a.b.ovt", ".pdb"), "/t/a.b.pdb");
}

TEST(WinColor, ConvertsBetweenLayouts)
{
    EXPECT_EQ(toQRgb(0x563412), 0xFF123456u);
    EXPECT_EQ(fromQRgb(0xFF123456), 0x563412u);
    EXPECT_EQ(makeWinColor(0x12, 0x34, 0x56), 0x563412u);
    QImage p(2, 1, QImage::Format_RGB32);
    p.setPixel(1, 0, qRgb(1, 2, 3));
    EXPECT_EQ(pixelAt(p, 1, 0), 0x030201u);
    EXPECT_EQ(pixelAt(p, 2, 0), kNoColor);
    EXPECT_EQ(pixelAt(p, 0, -1), kNoColor);
}
