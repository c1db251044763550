// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"
#include "platform/WinColor.h"
#include "support/FakeDialogs.h"

#include <QComboBox>
#include <QImage>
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

    void pressPreview(Qt::MouseButton button, QPoint at)
    {
        QTest::mousePress(child(m_preview), button, {}, at);
        QTest::mouseRelease(child(m_preview), button, {}, at);
    }

private:
    const char* m_preview;
};

} // namespace vk::test
