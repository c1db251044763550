// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace vk::test
{

// A case name of a parameterised suite made from what the case is about:
// letters and digits stay, every other run of characters becomes one
// underscore, and a minus sign before a digit reads "minus". Names made so
// are the same on every build, unlike a dump of the parameter's bytes.
inline std::string caseName(std::string_view text)
{
    std::string out;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            if (gap && !out.empty())
                out += '_';
            gap = false;
            out += char(c);
        } else if (c == '-' && i + 1 < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            if (!out.empty())
                out += '_';
            out += "minus";
            gap = true;
        } else {
            gap = true;
        }
    }
    return out.empty() ? std::string("empty") : out;
}

// The same for a text whose punctuation is the point of the case (" 1",
// "$FF", "-"): each character that is no letter or digit is spelt out.
inline std::string spelledName(std::string_view text)
{
    static constexpr std::pair<char, const char*> kSpelt[] = {
        {' ', "space"}, {'$', "dollar"},     {'-', "minus"}, {'+', "plus"},
        {'.', "dot"},   {'|', "bar"},        {',', "comma"}, {'=', "equals"},
        {'#', "hash"},  {'_', "underscore"}, {'"', "quote"}};
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += c;
            continue;
        }
        std::string word = "x" + std::to_string(static_cast<unsigned char>(c));
        for (const auto& [symbol, name] : kSpelt)
            if (symbol == c)
                word = name;
        out += '_' + word + '_';
    }
    return caseName(out);
}

// A number in hexadecimal digits, for colours and bytes in case names.
inline std::string hexName(unsigned long value)
{
    char digits[2 * sizeof value + 1];
    std::snprintf(digits, sizeof digits, "%lX", value);
    return digits;
}

// A name generator for INSTANTIATE_TEST_SUITE_P from a function that
// describes one parameter in words.
template <typename Describe> auto namedBy(Describe describe)
{
    return [describe](const auto& info) { return caseName(describe(info.param)); };
}

} // namespace vk::test
