// SPDX-License-Identifier: MIT
#include "imaging/FitPicture.h"

namespace vk
{

QImage fitPicture(const QImage& picture, QSize size)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    // A null picture or an empty size leaves no proportions to scale by.
    if (source.size() == size || source.isNull() || size.isEmpty())
        return source;
    // For 300 x 200 fitted to 160 x 124 this gives 186 x 124, and the cut below then starts at
    // column 13, row 0.
    const QSize covering = source.size().scaled(size, Qt::KeepAspectRatioByExpanding);
    const QImage scaled = source.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled
        .copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
              size.width(), size.height())
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace vk
