// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vk::test
{

// A smooth gradient over the whole picture: red grows to the right, green
// downwards, blue the other way round.
inline QImage gradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = x * 255 / std::max(1, width - 1);
            const int g = y * 255 / std::max(1, height - 1);
            image.setPixel(x, y, qRgb(r, g, 255 - (r + g) / 2));
        }
    return image;
}

// A made-up harbour photograph: a sky that brightens towards the horizon, a
// sun with a soft glow, a rippled sea, a dark hill with sharp edges and the
// fine grain of a camera picture. The same on every machine.
inline QImage photoLikePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const double horizon = 0.55 * height;
    std::uint32_t grain = 12345;
    const auto next = [&grain] {
        grain = grain * 1103515245u + 12345u;
        return int((grain >> 16) % 21) - 10; // -10..10
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r, g, b;
            if (y < horizon) {
                const double t = y / horizon;
                r = 70 + 130 * t;
                g = 120 + 100 * t;
                b = 200 + 40 * t;
                const double dx = x - 0.72 * width, dy = y - 0.25 * height;
                const double glow = std::exp(-(dx * dx + dy * dy) / (0.02 * width * width));
                r += (255 - r) * glow;
                g += (240 - g) * glow;
                b += (180 - b) * glow;
            } else {
                const double t = (y - horizon) / (height - horizon);
                const double ripple = 12 * std::sin(x * 0.35 + y * 0.9) * (0.4 + t);
                r = 20 + 30 * t + ripple * 0.5;
                g = 60 + 50 * t + ripple;
                b = 110 + 40 * t + ripple;
            }
            // The hill: a curve from the left edge down to the sea.
            const double ridge = horizon - 0.3 * height * std::cos(x * 3.0 / width);
            if (x < 0.45 * width && y > ridge && y < horizon + 4) {
                const double shade = (y - ridge) / (horizon + 4 - ridge);
                r = 30 + 40 * shade;
                g = 70 + 50 * shade;
                b = 30 + 20 * shade;
            }
            const int n = next();
            const auto channel = [n](double v) { return std::clamp(int(v + 0.5) + n, 0, 255); };
            image.setPixel(x, y, qRgb(channel(r), channel(g), channel(b)));
        }
    }
    return image;
}

// The mean colour distance between the 4 x 4 block averages of `shown` and
// of `source` (whole blocks only). At the gray depths (0 and 1) the source
// counts as the gray of its brightest component, which is all the gray
// mapping reads of a colour.
inline double blockError(const QImage& source, const QImage& shown, int depth)
{
    const int blocksX = source.width() / 4, blocksY = source.height() / 4;
    double total = 0;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            double want[3] = {0, 0, 0}, got[3] = {0, 0, 0};
            for (int y = 4 * by; y < 4 * by + 4; ++y) {
                for (int x = 4 * bx; x < 4 * bx + 4; ++x) {
                    const QRgb s = source.pixel(x, y), o = shown.pixel(x, y);
                    int sr = qRed(s), sg = qGreen(s), sb = qBlue(s);
                    if (depth < 2)
                        sr = sg = sb = std::max({sr, sg, sb});
                    want[0] += sr;
                    want[1] += sg;
                    want[2] += sb;
                    got[0] += qRed(o);
                    got[1] += qGreen(o);
                    got[2] += qBlue(o);
                }
            }
            double d = 0;
            for (int c = 0; c < 3; ++c)
                d += (want[c] - got[c]) / 16 * ((want[c] - got[c]) / 16);
            total += std::sqrt(d);
        }
    }
    return total / (double(blocksX) * blocksY);
}

} // namespace vk::test
