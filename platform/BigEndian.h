// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <cstdint>

namespace vk
{

// Palm data is big-endian: the high byte first. The readers take a position
// the caller has checked to lie inside the bytes.

inline void putBigEndian16(void* at, std::uint16_t value)
{
    auto* p = static_cast<unsigned char*>(at);
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

inline void putBigEndian32(void* at, std::uint32_t value)
{
    auto* p = static_cast<unsigned char*>(at);
    putBigEndian16(p, std::uint16_t(value >> 16));
    putBigEndian16(p + 2, std::uint16_t(value));
}

inline std::uint32_t getBigEndian16(const QByteArray& bytes, qsizetype at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 8) | std::uint8_t(bytes[at + 1]);
}

inline std::uint32_t getBigEndian32(const QByteArray& bytes, qsizetype at)
{
    return (getBigEndian16(bytes, at) << 16) | getBigEndian16(bytes, at + 2);
}

} // namespace vk
