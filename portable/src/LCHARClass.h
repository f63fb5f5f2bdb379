/* SPDX-License-Identifier: MIT */
// The character classes of the text functions, in one place.
//
// Each rule is fixed here independently of whether the platform's char is
// signed: a byte of 0x80 or above is never alphabetic, never a digit and
// never case-mapped, and is whitespace only where the current locale says so.
#pragma once

#include <cctype>
#include <cstdint>

#include "LCHAR.h"

namespace duv {

constexpr unsigned char asUnsigned(LCHAR c) {
    return static_cast<unsigned char>(c);
}

// Below 0x80 exactly space, tab, line feed, vertical tab, form feed and
// carriage return, in every locale; above it the locale decides.
inline bool isWhitespace(LCHAR c) {
    const unsigned char u = asUnsigned(c);
    if (u < 0x80) return u == ' ' || (u >= '\t' && u <= '\r');
    return std::isspace(u) != 0;
}

constexpr bool isUpper(LCHAR c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(LCHAR c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isAlphabetic(LCHAR c) {
    return isUpper(c) || isLower(c);
}
constexpr bool isDigit(LCHAR c) {
    return c >= '0' && c <= '9';
}

constexpr LCHAR toUpper(LCHAR c) {
    return isLower(c) ? static_cast<LCHAR>(c - 'a' + 'A') : c;
}
constexpr LCHAR toLower(LCHAR c) {
    return isUpper(c) ? static_cast<LCHAR>(c - 'A' + 'a') : c;
}

// The value a byte contributes to a case-blind comparison: folded to upper
// case and read as signed, so 0x80..0xFF count as -128..-1.
constexpr int32_t comparisonValue(LCHAR c) {
    return static_cast<int8_t>(asUnsigned(toUpper(c)));
}

static_assert(comparisonValue('a') == 'A');
static_assert(comparisonValue(static_cast<LCHAR>(0xE9)) == -23);
static_assert(!isAlphabetic(static_cast<LCHAR>(0xC1)));
static_assert(toUpper(static_cast<LCHAR>(0xE9)) == static_cast<LCHAR>(0xE9));

}  // namespace duv
