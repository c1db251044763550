// SPDX-License-Identifier: MIT
#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <cstdint>

using namespace vk;

namespace
{

constexpr int kWidth = 240;
constexpr int kHeight = 186;

// A high-resolution background that looks like a photograph to the encoder:
// smooth gradients in each channel with a little noise on top, the same on
// every run.
QImage photoLikePicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t state = 0x12345678u;
    const auto noise = [&state] {
        state = state * 1664525u + 1013904223u; // a plain LCG, fixed seed
        return int(state >> 28) - 8;            // -8..7
    };
    const auto clamp = [](double v) {
        return int(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
    };
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const double fx = double(x) / kWidth;
            const double fy = double(y) / kHeight;
            const int r = clamp(255.0 * fx + noise());
            const int g = clamp(128.0 + 100.0 * std::sin(6.0 * fx + 3.0 * fy) + noise());
            const int b = clamp(255.0 * (1.0 - fy) * (0.5 + 0.5 * fx) + noise());
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

const QImage& picture()
{
    static const QImage image = photoLikePicture();
    return image;
}

// One whole background encoded at the depth given as the argument (-1..3).
void BM_EncodeBackground(benchmark::State& state)
{
    const int depth = int(state.range(0));
    TPalmPalette palette;
    const QImage& image = picture();
    for (auto _ : state) {
        QByteArray record = EncodePalmBitmap(palette, image, 0, kWidth, kHeight, depth, false, 0);
        benchmark::DoNotOptimize(record.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetBytesProcessed(state.iterations() * palmBitmapSize(kWidth, kHeight, depth));
}
BENCHMARK(BM_EncodeBackground)->DenseRange(-1, 3)->ArgName("depth")->Unit(benchmark::kMicrosecond);

// The same background reduced by error diffusion (depths 0..2).
void BM_EncodeBackgroundDithered(benchmark::State& state)
{
    const int depth = int(state.range(0));
    TPalmPalette palette;
    const QImage& image = picture();
    for (auto _ : state) {
        QByteArray record =
            EncodePalmBitmap(palette, image, 0, kWidth, kHeight, depth, false, 0, true);
        benchmark::DoNotOptimize(record.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_EncodeBackgroundDithered)
    ->DenseRange(0, 2)
    ->ArgName("depth")
    ->Unit(benchmark::kMicrosecond);

// What the encode is measured against: reading the same background as a
// 24-bit BMP file from memory, as the build reads each background file.
void BM_LoadBackgroundBmp(benchmark::State& state)
{
    QByteArray file;
    {
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        picture().convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    }
    for (auto _ : state) {
        QImage image;
        image.loadFromData(file, "BMP");
        image = image.convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_LoadBackgroundBmp)->Unit(benchmark::kMicrosecond);

// One colour at a time through ColorToIndex at depth 2, as the background
// preview maps its pixels.
void BM_ColorToIndexDepth2(benchmark::State& state)
{
    const QImage& image = picture();
    TPalmPalette palette;
    palette.mode = 2;
    for (auto _ : state) {
        unsigned sum = 0;
        for (int y = 0; y < kHeight; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < kWidth; ++x)
                sum += palette.ColorToIndex(fromQRgb(line[x]));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ColorToIndexDepth2)->Unit(benchmark::kMicrosecond);

} // namespace
