// SPDX-License-Identifier: MIT
#include "app/ApplicationIcon.h"

#include <QImage>
#include <gtest/gtest.h>

// The window icon is the picture the icon theme installs, in each of its
// sizes, so the window, the dock and the menus show one picture.
TEST(applicationIcon, IsTheIconThemePictureInEverySize)
{
    const QIcon icon = vk::applicationIcon();
    QList<QSize> sizes;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        sizes.append(QSize(size, size));
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        const QString name =
            QStringLiteral("%1x%2/vesterkit.png").arg(size.width()).arg(size.height());
        // Compared premultiplied, as a pixmap holds it.
        const QImage installed = QImage(QStringLiteral(VK_BINARY_DIR "/packaging/icons/") + name)
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(installed.isNull()) << name.toStdString();
        const QImage shown = icon.pixmap(size).toImage().convertToFormat(installed.format());
        EXPECT_EQ(shown.size(), size);
        EXPECT_TRUE(shown == installed) << name.toStdString();
    }
}
