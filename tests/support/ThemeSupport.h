// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"

#include <QString>

namespace vk::test
{

// A background entry for the picture at `path`.
inline BackgroundData background(const QString& path, int set, int page, int start, int end)
{
    return BackgroundData{std::uint8_t(set), std::uint8_t(page), std::uint8_t(start),
                          std::uint8_t(end), path};
}

} // namespace vk::test
