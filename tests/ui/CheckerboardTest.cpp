// SPDX-License-Identifier: MIT
#include "ui/Checkerboard.h"

#include <gtest/gtest.h>

using namespace vk;

// Squares of four by four pixels, white at the top left and light gray
// beside and below it, as a draughts board.
TEST(Checkerboard, SquaresOfFourPixelsInTurn)
{
    const QRgb white = qRgb(255, 255, 255), gray = qRgb(204, 204, 204);
    const struct {
        int x, y;
        QRgb shown;
    } cases[] = {
        {0, 0, white}, {3, 3, white},  {4, 0, gray},  {7, 3, gray},  {0, 4, gray},
        {3, 7, gray},  {4, 4, white},  {8, 0, white}, {0, 8, white}, {12, 0, gray},
        {8, 4, gray},  {12, 4, white}, {9, 13, gray},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkerboardColor(c.x, c.y), c.shown) << c.x << ',' << c.y;
}
