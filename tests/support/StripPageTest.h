// SPDX-License-Identifier: MIT
#pragma once

#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmPalette.h"
#include "platform/WinColor.h"
#include "support/FakeDialogs.h"
#include "ui/Checkerboard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace vk::test
{

inline int countColor(const QImage& image, WinColor color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pixelAt(image, x, y) == color;
    return n;
}

inline std::set<WinColor> colorsOf(const QImage& image)
{
    std::set<WinColor> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(pixelAt(image, x, y));
    return colors;
}

inline QPoint firstPixelOf(const QImage& image, WinColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pixelAt(image, x, y) == color)
                return {x, y};
    return {-1, -1};
}

// Where each cell of a strip lies: digits 0..9 one after the other; the
// database's narrow symbols 1..4 after the two wide ones, which come last.
inline QList<int> cellLefts(const QList<ThemeImage>& cells, bool symbols)
{
    QList<int> lefts;
    const int wide = symbols ? cells[4].Bitmap.picture.width() : 0;
    for (int i = 0; i < cells.size(); ++i) {
        const int w = cells[i].Bitmap.picture.width();
        if (!symbols)
            lefts << i * w;
        else
            lefts << (i < 4 ? 2 * wide + i * w : (i - 4) * w);
    }
    return lefts;
}

// Checks that `shown` holds, cell by cell, what the database reader decodes
// from a build of `doc`, except that the pixels stored as the transparent
// value show the checkerboard of the strip. Returns how many did.
inline int expectShowsTheBuiltCells(const TThemeDocument& doc, const QImage& shown, bool symbols)
{
    const ThemeDatabase theme =
        readThemeDatabase(readPalmDatabase(buildThemeInMemory(doc), "t"), "t");
    const QList<ThemeImage>& cells = symbols ? theme.Symbols : theme.Digits;
    EXPECT_EQ(cells.size(), symbols ? 6 : 10);
    if (cells.isEmpty())
        return 0;
    const QList<int> lefts = cellLefts(cells, symbols);
    int transparent = 0;
    int wrong = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const DecodedBitmap& cell = cells[i].Bitmap;
        TPalmPalette palette;
        palette.mode = cell.depth;
        for (int y = 0; y < cell.picture.height(); ++y)
            for (int x = 0; x < cell.picture.width(); ++x) {
                const WinColor c = fromQRgb(cell.picture.pixel(x, y));
                const bool isTransparent =
                    cell.transparent &&
                    (cell.depth == kDepth65k
                         ? palette.ColorTo16Bit(c) == palette.ColorTo16Bit(cell.transparentColor)
                         : palette.ColorToIndex(c) == cell.transparentIndex);
                const QRgb want =
                    isTransparent ? checkerboardColor(lefts[i] + x, y) : cell.picture.pixel(x, y);
                transparent += isTransparent;
                if (shown.pixel(lefts[i] + x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << "cell " << i << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(wrong, 0);
    return transparent;
}

// A strip page on a theme document of its own, shown, with scripted dialogs.
// `previewName` is the picture label of the page's preview.
template <class Page> class StripPageTest : public ::testing::Test
{
protected:
    explicit StripPageTest(const char* previewName) : m_preview(previewName) {}

    TThemeDocument doc;
    FakeDialogs dialogs;
    Page page{doc, dialogs};
    QTemporaryDir dir;

    void SetUp() override
    {
        page.showDocument();
        page.show();
    }

    template <class T = QWidget> T* child(const char* name)
    {
        auto* widget = qobject_cast<T*>(page.template findChild<QWidget*>(QLatin1String(name)));
        if (!widget)
            throw std::runtime_error(std::string("no control ") + name);
        return widget;
    }

    void click(const char* name) { QTest::mouseClick(child(name), Qt::LeftButton); }

    // Steps through a drop-down list with the arrow keys, as a user does.
    void pickItem(const char* name, int item)
    {
        auto* box = child<QComboBox>(name);
        while (box->currentIndex() < item)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > item)
            QTest::keyClick(box, Qt::Key_Up);
    }

    QString writeBitmap(const QString& name, const QImage& image)
    {
        const QString path = dir.filePath(name);
        if (!image.save(path, "BMP"))
            throw std::runtime_error("cannot write fixture");
        return path;
    }

    // What the preview shows on screen.
    QImage shown()
    {
        return child(m_preview)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // None of the controls shown on the page or in one of its groups lies
    // over another.
    void expectNoControlLiesOverAnother()
    {
        QList<QWidget*> containers = {&page};
        for (QGroupBox* group : page.template findChildren<QGroupBox*>())
            containers.append(group);
        for (QWidget* container : containers) {
            QList<QWidget*> shown;
            for (QWidget* w :
                 container->template findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    shown.append(w);
            for (int i = 0; i < shown.size(); ++i)
                for (int j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                        << shown[i]->objectName().toStdString() << " and "
                        << shown[j]->objectName().toStdString();
        }
    }

    void pressPreview(Qt::MouseButton button, QPoint at)
    {
        QTest::mousePress(child(m_preview), button, {}, at);
        QTest::mouseRelease(child(m_preview), button, {}, at);
    }

private:
    const char* m_preview;
};

} // namespace vk::test
