// SPDX-License-Identifier: MIT
// The text module's parsers: numbers and booleans out of text, and the
// first integer of a longer string.
#include "LCHAR.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "DUV_ReturnCode.h"
#include "LCHARClass.h"
#include "plogInternal.h"

namespace {

// ---------------------------------------------------------------------------
// Logging

// Log lines name the module's source as its reference page does: the same
// on every build machine and compiler, and however the text sources split.
// The line number that follows is this file's.
constexpr char kSourceName[] = "portable/src/LCHAR.cpp";

// A failed inner call, with the place of the check that saw it.
DUV_ReturnCode logFailedCall(DUV_ReturnCode rc, int line) {
    duv::logFailure("%s in %s:%d", DUV_rc2str(rc), kSourceName, line);
    return rc;
}

// ---------------------------------------------------------------------------
// Parsing numbers
//
// The integers are read here rather than by strtol and strtoul, to the same
// grammar: whitespace, one sign, in radix 16 (or 0) a 0x or 0X that counts
// only when a hexadecimal digit follows it, in radix 0 a leading 0 for
// octal and otherwise decimal, then the longest run of digits. Through the
// C library a parse cost more than its digits: a general conversion, a
// guard around errno and a scan of its own for the "0b" rule
// (docs/performance.md, "The parsers"). Reading here also keeps the
// results the same on every system: the width of long does not matter,
// digits above 9 are ASCII letters in every locale, and "0b" is a 0
// followed by a letter in every radix, as it was before C libraries that
// follow C23 read it as a binary prefix.

constexpr bool isParserRadix(int32_t radix) {
    return radix == 0 || (radix >= 2 && radix <= 36);
}

// The value of each byte as a digit, 36 for a byte that is none in any
// radix.
constexpr std::array<uint8_t, 256> kDigitValues = [] {
    std::array<uint8_t, 256> values{};
    for (unsigned c = 0; c < 256; ++c) {
        const auto l = static_cast<LCHAR>(c);
        values[c] = duv::isDigit(l)   ? static_cast<uint8_t>(c - '0')
                    : duv::isLower(l) ? static_cast<uint8_t>(c - 'a' + 10)
                    : duv::isUpper(l) ? static_cast<uint8_t>(c - 'A' + 10)
                                      : uint8_t{36};
    }
    return values;
}();

constexpr uint32_t digitValue(LCHAR c) {
    return kDigitValues[duv::asUnsigned(c)];
}

static_assert(digitValue('7') == 7 && digitValue('z') == 35 && digitValue('Z') == 35);
static_assert(digitValue(static_cast<LCHAR>(0xC1)) == 36 && digitValue('\0') == 36);

// Any magnitude above 2^32 - 1 saturates both results alike, so it is held
// at 2^32, and magnitude * 36 + 35 never overflows.
constexpr uint64_t kBeyond32Bits = uint64_t{1} << 32;

struct IntegerText {
    bool negative;
    uint64_t magnitude;  // at most 2^32
    const LCHAR* end;    // string itself when nothing was converted
};

// The radix that the text after the sign is read in, with p moved past a
// prefix that counts.
uint32_t radixAfterPrefix(const LCHAR*& p, int32_t radix) {
    if (p[0] == '0' && (radix == 0 || radix == 16)) {
        if ((p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
            p += 2;
            return 16;
        }
        if (radix == 0) return 8;
    }
    return radix == 0 ? 10 : static_cast<uint32_t>(radix);
}

// Twelve digits stay below 2^63 in every radix, so only a longer run needs
// holding at 2^32 digit by digit.
constexpr int kDigitsBeforeHolding = 12;
static_assert([] {
    uint64_t most = 1;
    for (int i = 0; i < kDigitsBeforeHolding; ++i) most *= 36;
    return most - 1 < (uint64_t{1} << 63);
}());

// Reads the run of digits at p, moving p past it.
[[gnu::always_inline]] inline uint64_t readDigits(const LCHAR*& p, uint32_t radix) {
    uint64_t magnitude = 0;
    uint32_t d = 0;
    for (int n = 0; n < kDigitsBeforeHolding && (d = digitValue(*p)) < radix; ++n, ++p)
        magnitude = magnitude * radix + d;
    magnitude = std::min(magnitude, kBeyond32Bits);
    for (; (d = digitValue(*p)) < radix; ++p) magnitude = std::min(magnitude * radix + d, kBeyond32Bits);
    return magnitude;
}

// Inlined into each parser: a call of its own costs as much as a short
// number.
[[gnu::always_inline]] inline IntegerText readInteger(const LCHAR* string, int32_t radix) {
    if (!isParserRadix(radix)) return {false, 0, string};
    const LCHAR* p = string;
    while (duv::isWhitespace(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const uint32_t r = radixAfterPrefix(p, radix);
    const LCHAR* const digits = p;
    // Radix 10 by itself, so that its multiplication is by a constant.
    const uint64_t magnitude = r == 10 ? readDigits(p, 10) : readDigits(p, r);
    return {negative, magnitude, p == digits ? string : p};
}

// Each converter parses from string, sets *end past the converted text (to
// string when nothing was converted) and returns the 32-bit value.
int32_t toInt32(const LCHAR* string, LCHAR** end, int32_t radix) {
    const IntegerText t = readInteger(string, radix);
    *end = const_cast<LCHAR*>(t.end);
    const auto m = static_cast<int64_t>(t.magnitude);
    return static_cast<int32_t>(std::clamp<int64_t>(t.negative ? -m : m, INT32_MIN, INT32_MAX));
}

// A minus sign negates modulo 2^32; a magnitude above 2^32 - 1 becomes
// 2^32 - 1 whatever the sign.
uint32_t toUint32(const LCHAR* string, LCHAR** end, int32_t radix) {
    const IntegerText t = readInteger(string, radix);
    *end = const_cast<LCHAR*>(t.end);
    if (t.magnitude > UINT32_MAX) return UINT32_MAX;
    const auto m = static_cast<uint32_t>(t.magnitude);
    return t.negative ? 0u - m : m;
}

// Every result is a code, so a conversion's ERANGE is none of the caller's
// business: errno is put back on every way out.
class KeepErrno {
public:
    KeepErrno() : saved_(errno) {}
    ~KeepErrno() { errno = saved_; }
    KeepErrno(const KeepErrno&) = delete;
    KeepErrno& operator=(const KeepErrno&) = delete;

private:
    int saved_;
};

// Round to nearest: below the midpoint between FLT_MAX and 2^128 a double
// becomes FLT_MAX, from it on an infinity. Casting such a double is
// undefined, so the edge is handled here.
float narrowToFloat(double d) {
    constexpr double kOverflowMidpoint = 0x1.ffffffp127;
    if (std::isnan(d) || std::fabs(d) <= static_cast<double>(FLT_MAX)) return static_cast<float>(d);
    const float edge = std::fabs(d) < kOverflowMidpoint ? FLT_MAX : std::numeric_limits<float>::infinity();
    return std::signbit(d) ? -edge : edge;
}

float toFloat(const LCHAR* string, LCHAR** end) {
    const KeepErrno keep;
    return narrowToFloat(std::strtod(string, end));
}

// A number stands alone when something was converted and it is followed by
// whitespace or the terminator.
bool standsAlone(const LCHAR* string, const LCHAR* end) {
    return end != string && (*end == '\0' || duv::isWhitespace(*end));
}

// The parsers write the converted value before they judge the text.
template <typename T, typename Convert>
DUV_ReturnCode parse(const LCHAR* string, T* value, Convert convert) {
    if (!string || !value) return DUV_INVALID_ARGUMENT;
    LCHAR* end = nullptr;
    *value = convert(string, &end);
    return standsAlone(string, end) ? DUV_SUCCESS : DUV_INVALID_ARGUMENT;
}

DUV_ReturnCode setBoolean(int* value, int b) {
    *value = b;
    return DUV_SUCCESS;
}

// ---------------------------------------------------------------------------
// Tokens

// Cuts a string at *at for as long as it lives, and puts the byte back on
// every way out.
class TokenCut {
public:
    explicit TokenCut(LCHAR* at) : at_(at), saved_(*at) {
        if (saved_ != '\0') *at_ = '\0';
    }
    ~TokenCut() {
        if (saved_ != '\0') *at_ = saved_;
    }
    TokenCut(const TokenCut&) = delete;
    TokenCut& operator=(const TokenCut&) = delete;

private:
    LCHAR* at_;
    LCHAR saved_;
};

struct Token {
    LCHAR* begin;
    LCHAR* end;  // the whitespace after the token, or the terminator
};

Token firstToken(LCHAR* string) {
    LCHAR* begin = string;
    while (duv::isWhitespace(*begin)) ++begin;
    LCHAR* end = begin;
    while (*end != '\0' && !duv::isWhitespace(*end)) ++end;
    return {begin, end};
}

DUV_ReturnCode convertToken(const Token& token, int32_t* value) {
    if (!value) return DUV_INVALID_ARGUMENT;
    const TokenCut cut(token.end);
    LCHAR* stop = nullptr;
    *value = toInt32(token.begin, &stop, 10);
    if (stop == token.begin || stop != token.end) return DUV_INVALID_ARGUMENT;
    return DUV_SUCCESS;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Parsing numbers and booleans

DUV_API DUV_ReturnCode lstrtof(const LCHAR* string, float* value) {
    return parse(string, value, toFloat);
}

DUV_API DUV_ReturnCode lstrtoi(const LCHAR* string, int32_t* value, int32_t radix) {
    return parse(string, value, [radix](const LCHAR* s, LCHAR** end) { return toInt32(s, end, radix); });
}

DUV_API DUV_ReturnCode lstrtoui(const LCHAR* string, uint32_t* value, int32_t radix) {
    return parse(string, value, [radix](const LCHAR* s, LCHAR** end) { return toUint32(s, end, radix); });
}

DUV_API DUV_ReturnCode lstrtob(const LCHAR* string, int* value) {
    if (!value) return DUV_INVALID_ARGUMENT;
    // Each comparison reports the line it stands on.
    int32_t cmp = 0;
    if (DUV_ReturnCode rc = lstrcasecmp(string, "true", &cmp); rc != DUV_SUCCESS) return logFailedCall(rc, __LINE__);
    if (cmp == 0) return setBoolean(value, 1);
    if (DUV_ReturnCode rc = lstrcasecmp(string, "yes", &cmp); rc != DUV_SUCCESS) return logFailedCall(rc, __LINE__);
    if (cmp == 0) return setBoolean(value, 1);
    if (DUV_ReturnCode rc = lstrcasecmp(string, "false", &cmp); rc != DUV_SUCCESS) return logFailedCall(rc, __LINE__);
    if (cmp == 0) return setBoolean(value, 0);
    if (DUV_ReturnCode rc = lstrcasecmp(string, "no", &cmp); rc != DUV_SUCCESS) return logFailedCall(rc, __LINE__);
    if (cmp == 0) return setBoolean(value, 0);

    // Unlike the parsers, the value is written only on success.
    LCHAR* end = nullptr;
    const uint32_t number = toUint32(string, &end, 10);
    if (!standsAlone(string, end)) return DUV_INVALID_ARGUMENT;
    return setBoolean(value, number != 0 ? 1 : 0);
}

DUV_API DUV_ReturnCode LCHARGetInt(LCHAR* string, int32_t* value, LCHAR** tokenEnd) {
    if (!string) return DUV_INVALID_ARGUMENT;
    const Token token = firstToken(string);
    // The string is whole again by the time anything is logged.
    const DUV_ReturnCode rc = convertToken(token, value);
    if (rc != DUV_SUCCESS) return duv::logCodeName(rc);
    if (tokenEnd) *tokenEnd = token.end;
    return DUV_SUCCESS;
}

}  // extern "C"
