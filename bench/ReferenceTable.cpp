// SPDX-License-Identifier: MIT
// Writes the table the reference build maps pixels through: for every
// 24-bit colour (red in the low byte, as a Windows colour), the entry of
// the 256-colour table that the theme build maps it to, one byte each,
// 16 MiB in all. Usage: vesterkit-reference-table FILE
#include "imaging/ColorDepth.h"
#include "imaging/PalmPalette.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    vk::TPalmPalette palette;
    palette.mode = vk::kDepth256;
    std::vector<unsigned char> table(1u << 24);
    for (unsigned c = 0; c < (1u << 24); ++c)
        table[c] = static_cast<unsigned char>(palette.ColorToIndex(vk::WinColor(c)));
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(table.data(), 1, table.size(), out) != table.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
