// SPDX-License-Identifier: MIT
#include "LCHAR.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "DUV_ReturnCode.h"
#include "LCHARClass.h"
#include "LCHARCompare.h"
#include "plog.h"
#include "plogInternal.h"

namespace {

// ---------------------------------------------------------------------------
// Logging

// Log lines name the module's source as its reference page does: the same
// on every build machine and compiler, and however the text sources split.
constexpr char kSourceName[] = "portable/src/LCHAR.cpp";

// A failed inner call, with the place of the check that saw it.
DUV_ReturnCode logFailedCall(DUV_ReturnCode rc, int line) {
    duv::logFailure("%s in %s:%d", DUV_rc2str(rc), kSourceName, line);
    return rc;
}

// ---------------------------------------------------------------------------
// Editing

// Upper and lower case differ only in the mapping applied to each byte.
template <LCHAR (*Map)(LCHAR)>
DUV_ReturnCode mapCase(LCHAR* string) {
    if (!string) return DUV_INVALID_ARGUMENT;
    for (LCHAR* p = string; *p; ++p) *p = Map(*p);
    return DUV_SUCCESS;
}

bool rangesMeet(const LCHAR* a, size_t aLength, const LCHAR* b, size_t bLength) {
    // Compared as integers: the two ranges may belong to different objects.
    const auto a0 = reinterpret_cast<uintptr_t>(a);
    const auto b0 = reinterpret_cast<uintptr_t>(b);
    return a0 < b0 + bLength && b0 < a0 + aLength;
}

// Inserts source (s bytes) before target[offset]; target has length t and
// its buffer holds at least s + t + 1 bytes.
void insertInto(const LCHAR* source, size_t s, LCHAR* target, size_t offset, size_t t) {
    const size_t tail = t - offset + 1;  // terminator included
    if (!rangesMeet(source, s, target + offset, s + tail)) {
        std::memmove(target + offset + s, target + offset, tail);
        std::memcpy(target + offset, source, s);
        return;
    }
    // The source lies in the part of the buffer that the insert rewrites.
    // Stage it just past the terminator, which the result needs anyway and
    // which nothing else has touched yet, then turn [tail | source] into
    // [source | tail] in place.
    std::memmove(target + t + 1, source, s);
    std::rotate(target + offset, target + t + 1, target + t + 1 + s);
}

// ---------------------------------------------------------------------------
// Writing numbers

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

constexpr bool isWriterRadix(uint32_t radix) { return radix >= 2 && radix <= 36; }

// The writers first count the digits, so that a text that does not fit
// leaves the buffer untouched, and then write them straight into place.
// Radix 10 and 16, the common ones, build all their digits at once in a
// 64-bit word (radix 10 by lanes of a multiplication, radix 16 from a table
// of digit pairs) and store only those of the text, which spares the branch per
// digit that a loop mispredicts when lengths vary; it measured about twice
// as fast as a loop of one division per digit and a copy out of a scratch
// buffer (docs/performance.md, "The second round: writers, case-blind
// comparison, hash table"). Other radices keep that loop.

// Characters in a word, the first in the lowest byte, stored in that order
// whatever the byte order of the host.
template <typename Word>
void storeWord(LCHAR* to, Word chars) {
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof(Word) == 2) chars = __builtin_bswap16(chars);
        if constexpr (sizeof(Word) == 4) chars = __builtin_bswap32(chars);
        if constexpr (sizeof(Word) == 8) chars = __builtin_bswap64(chars);
    }
    std::memcpy(to, &chars, sizeof chars);
}

// Stores n (1 to 8) characters and a terminator: the characters are the
// first n of chars, whose bytes past them are zero where n is below 8.
// Stores that may overlap write exactly those n + 1 bytes: from n = 3 on,
// three of four bytes, at the start, the middle and the end, so that only
// the shortest texts take another branch.
void storeText(LCHAR* to, uint64_t chars, size_t n) {
    if (n >= 3) {
        const size_t last = n - 3;
        const size_t middle = last / 2;
        storeWord(to, static_cast<uint32_t>(chars));
        storeWord(to + middle, static_cast<uint32_t>(chars >> (8 * middle)));
        storeWord(to + last, static_cast<uint32_t>(chars >> (8 * last)));
    } else {
        storeWord(to, static_cast<uint16_t>(chars));
        storeWord(to + n - 1, static_cast<uint16_t>(chars >> (8 * (n - 1))));
    }
}

// The eight decimal digits of a value below 10^8, leading zeros included,
// the first in the lowest byte. The value is split into lanes of four digits,
// each lane into two of two, and those into single digits; each split
// divides every lane at once, by a multiplication and a shift that are
// exact over the lane's range (checked below).
constexpr uint64_t eightDecimalDigits(uint32_t value) {
    const uint64_t fours = (value / 10000) | (uint64_t{value % 10000} << 32);
    const uint64_t high2 = ((fours * 10486) >> 20) & 0x0000007F0000007Full;
    const uint64_t twos = high2 | ((fours - 100 * high2) << 16);
    const uint64_t high1 = ((twos * 103) >> 10) & 0x000F000F000F000Full;
    const uint64_t ones = high1 | ((twos - 10 * high1) << 8);
    return ones + 0x3030303030303030ull;
}

constexpr bool lanesDivideExactly() {
    for (uint64_t x = 0; x < 10000; ++x) {
        if ((x * 10486) >> 20 != x / 100) return false;
    }
    for (uint64_t x = 0; x < 100; ++x) {
        if ((x * 103) >> 10 != x / 10) return false;
    }
    return true;
}
static_assert(lanesDivideExactly());
static_assert(eightDecimalDigits(12345678) == 0x3837363534333231ull);
static_assert(eightDecimalDigits(7) == 0x3730303030303030ull);

// Each radix gives the number of digits of a value and writes those n
// digits and a terminator from begin on. The rarer cases are kept out of
// line, so that the common ones need no registers saved.
[[gnu::noinline]] void putTenDecimalDigits(uint32_t value, LCHAR* begin, size_t n);
[[gnu::noinline]] void putDigitsByDivision(uint32_t value, uint32_t radix, LCHAR* begin, size_t n);

// Indexed by the position of a value's highest bit: the digit count d of
// the smallest such value in the upper half, and in the lower half 2^32
// less the power 10^d where that power has the same highest bit, so that
// adding the value carries into the upper half exactly when it has one
// digit more.
constexpr auto kDigitCountSteps = [] {
    std::array<uint64_t, 32> steps{};
    for (unsigned bit = 0; bit < 32; ++bit) {
        const uint64_t low = uint64_t{1} << bit;
        uint64_t digits = 1;
        uint64_t power = 10;
        for (; power <= low; power *= 10) ++digits;
        steps[bit] = digits << 32;
        if (power < 2 * low) steps[bit] += (uint64_t{1} << 32) - power;
    }
    return steps;
}();

struct Decimal {
    static constexpr size_t count(uint32_t value) {
        const size_t highestBit = static_cast<size_t>(std::bit_width(value | 1u)) - 1;
        return static_cast<size_t>((value + kDigitCountSteps[highestBit]) >> 32);
    }
    static void put(uint32_t value, LCHAR* begin, size_t n) {
        if (n > 8) return putTenDecimalDigits(value, begin, n);
        storeText(begin, eightDecimalDigits(value) >> (8 * (8 - n)), n);
    }
};

// Nine or ten digits: the one or two above 10^8, then the other eight, which
// overwrite the second of the first two where there is only one.
void putTenDecimalDigits(uint32_t value, LCHAR* begin, size_t n) {
    storeWord(begin, static_cast<uint16_t>(eightDecimalDigits(value / 100000000) >> (8 * (16 - n))));
    storeText(begin + n - 8, eightDecimalDigits(value % 100000000), 8);
}

// The two hexadecimal digits of each byte, the first in the lower byte.
// Four lookups take fewer steps than spreading the nibbles over a word, and
// measured faster (docs/performance.md, "The second round: writers,
// case-blind comparison, hash table").
constexpr auto kHexPairs = [] {
    std::array<uint16_t, 256> pairs{};
    for (unsigned b = 0; b < 256; ++b) pairs[b] = static_cast<uint16_t>(kDigits[b >> 4] | (kDigits[b & 15] << 8));
    return pairs;
}();

// The eight hexadecimal digits of value, the first in the lowest byte.
constexpr uint64_t eightHexDigits(uint32_t value) {
    return uint64_t{kHexPairs[value >> 24]} | (uint64_t{kHexPairs[(value >> 16) & 255]} << 16) |
           (uint64_t{kHexPairs[(value >> 8) & 255]} << 32) | (uint64_t{kHexPairs[value & 255]} << 48);
}
static_assert(eightHexDigits(0x0123abcdu) == 0x6463626133323130ull);
static_assert(eightHexDigits(0xF09u) == 0x3930663030303030ull);

struct Hexadecimal {
    static constexpr size_t count(uint32_t value) { return static_cast<size_t>(std::bit_width(value | 1u) + 3) / 4; }
    static void put(uint32_t value, LCHAR* begin, size_t n) {
        storeText(begin, eightHexDigits(value) >> (8 * (8 - n)), n);
    }
};

class AnyRadix {
public:
    explicit constexpr AnyRadix(uint32_t radix) : radix_(radix) {}
    constexpr size_t count(uint32_t value) const {
        size_t n = 1;
        for (; value >= radix_; value /= radix_) ++n;
        return n;
    }
    void put(uint32_t value, LCHAR* begin, size_t n) const { putDigitsByDivision(value, radix_, begin, n); }

private:
    uint32_t radix_;
};

void putDigitsByDivision(uint32_t value, uint32_t radix, LCHAR* begin, size_t n) {
    LCHAR* end = begin + n;
    *end = '\0';
    do {
        *--end = kDigits[value % radix];
        value /= radix;
    } while (value != 0);
}

constexpr bool decimalCountsAreExact() {
    for (uint64_t power = 10; power <= UINT32_MAX; power *= 10) {
        const auto below = static_cast<uint32_t>(power - 1);
        if (Decimal::count(below) != AnyRadix{10}.count(below) || Decimal::count(below + 1) != AnyRadix{10}.count(below + 1))
            return false;
    }
    for (unsigned bit = 0; bit < 32; ++bit) {
        const uint32_t low = uint32_t{1} << bit;
        const uint32_t high = low | (low - 1);
        if (Decimal::count(low) != AnyRadix{10}.count(low) || Decimal::count(high) != AnyRadix{10}.count(high))
            return false;
    }
    return Decimal::count(0) == 1;
}
static_assert(decimalCountsAreExact());
static_assert(Decimal::count(UINT32_MAX) == 10 && Hexadecimal::count(UINT32_MAX) == 8);
static_assert(Hexadecimal::count(0xF) == 1 && Hexadecimal::count(0x10) == 2 && AnyRadix{2}.count(UINT32_MAX) == 32);

// lultostr reports the length of the text whatever the outcome, litostr
// only when the text does not fit.
enum class Report { always, onOverflow };

// The text is an optional minus sign and the digits of magnitude.
template <Report report, class Radix>
[[gnu::always_inline]] inline DUV_ReturnCode writeNumber(Radix radix, bool minus, uint32_t magnitude, LCHAR* buffer, uint32_t* bufferLength) {
    const size_t length = size_t{minus} + radix.count(magnitude);
    const uint32_t size = *bufferLength;
    const bool fits = size > length;
    if (report == Report::always || !fits) *bufferLength = static_cast<uint32_t>(length);
    if (!fits) return DUV_BUFFER_OVERFLOW;
    if (minus) buffer[0] = '-';
    radix.put(magnitude, buffer + size_t{minus}, length - size_t{minus});
    return DUV_SUCCESS;
}

// The radices other than 10 and 16, kept out of line; also the one place
// that refuses a radix.
template <Report report>
[[gnu::noinline]] DUV_ReturnCode writeInAnyRadix(uint32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix) {
    // Outside 2..36 there is no digit alphabet: 0 would divide by zero and
    // 1 would never bring the value down to 0.
    if (!isWriterRadix(radix)) return DUV_INVALID_ARGUMENT;
    return writeNumber<report>(AnyRadix{radix}, false, value, buffer, bufferLength);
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

constexpr bool isParserRadix(int32_t radix) { return radix == 0 || (radix >= 2 && radix <= 36); }

// The value of each byte as a digit, 36 for a byte that is none in any
// radix.
constexpr std::array<uint8_t, 256> kDigitValues = [] {
    std::array<uint8_t, 256> values{};
    for (unsigned c = 0; c < 256; ++c) {
        const auto l = static_cast<LCHAR>(c);
        values[c] = duv::isDigit(l) ? static_cast<uint8_t>(c - '0')
                    : duv::isLower(l) ? static_cast<uint8_t>(c - 'a' + 10)
                    : duv::isUpper(l) ? static_cast<uint8_t>(c - 'A' + 10)
                                      : uint8_t{36};
    }
    return values;
}();

constexpr uint32_t digitValue(LCHAR c) { return kDigitValues[duv::asUnsigned(c)]; }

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
    for (int n = 0; n < kDigitsBeforeHolding && (d = digitValue(*p)) < radix; ++n, ++p) magnitude = magnitude * radix + d;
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
// Editing and comparison

DUV_API DUV_ReturnCode lstrtrim(LCHAR* string) {
    if (!string) return DUV_INVALID_ARGUMENT;
    const size_t n = std::strlen(string);
    size_t i = 0;
    while (i < n && duv::isWhitespace(string[i])) ++i;
    if (i == n) {
        string[0] = '\0';
        return DUV_SUCCESS;
    }
    // string[i] is not whitespace, so the backward walk stops at i at the latest.
    size_t last = n - 1;
    while (last > i && duv::isWhitespace(string[last])) --last;
    const size_t m = last - i + 1;
    if (i > 0) std::memmove(string, string + i, m);
    string[m] = '\0';
    return DUV_SUCCESS;
}

DUV_API DUV_ReturnCode lstrcasecmp(const LCHAR* string1, const LCHAR* string2, int32_t* comparison) {
    if (!string1 || !string2 || !comparison) return DUV_INVALID_ARGUMENT;
    *comparison = duv::caseCompare(string1, string2);
    return DUV_SUCCESS;
}

DUV_API DUV_ReturnCode lstrupr(LCHAR* string) { return mapCase<duv::toUpper>(string); }

DUV_API DUV_ReturnCode lstrlwr(LCHAR* string) { return mapCase<duv::toLower>(string); }

DUV_API DUV_ReturnCode lstrreplace(LCHAR* string, LCHAR oldChar, LCHAR newChar) {
    if (!string) return DUV_INVALID_ARGUMENT;
    // The terminator is never a character of the string, so a NUL oldChar
    // finds nothing; a NUL newChar ends the string at the first hit.
    if (oldChar == '\0' || oldChar == newChar) return DUV_SUCCESS;
    for (LCHAR* p = string; *p; ++p) {
        if (*p != oldChar) continue;
        *p = newChar;
        if (newChar == '\0') break;
    }
    return DUV_SUCCESS;
}

DUV_API DUV_ReturnCode lstrinsert(const LCHAR* source, LCHAR* target, uint32_t offset, uint32_t* bufferLength) {
    if (!source || !target || !bufferLength) {
        return duv::logCodeName(DUV_INVALID_ARGUMENT);
    }
    const size_t s = std::strlen(source);
    const size_t t = std::strlen(target);
    // Refused rather than guessed at: an offset past the terminator would
    // leave stale bytes inside the result, and a needed size beyond 32 bits
    // would wrap, pass the size test below and write past the buffer.
    const uint64_t needed = uint64_t{s} + t + 1;
    if (offset > t || needed > UINT32_MAX) return duv::logCodeName(DUV_INVALID_ARGUMENT);
    if (needed > *bufferLength) {
        *bufferLength = static_cast<uint32_t>(needed);
        return DUV_BUFFER_OVERFLOW;
    }
    insertInto(source, s, target, offset, t);
    return DUV_SUCCESS;
}

// ---------------------------------------------------------------------------
// Writing numbers

// Each entry tests its pointers once and then the common radices, each of
// which is written inline: where the compiler was left to choose, it moved
// the writers into functions of their own behind further tests, which cost
// a tenth of the writers' speed (docs/performance.md, "The second round:
// writers, case-blind comparison, hash table").
DUV_API DUV_ReturnCode lultostr(uint32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix) {
    if (buffer == nullptr || bufferLength == nullptr) return DUV_INVALID_ARGUMENT;
    if (radix == 16) return writeNumber<Report::always>(Hexadecimal{}, false, value, buffer, bufferLength);
    if (radix == 10) return writeNumber<Report::always>(Decimal{}, false, value, buffer, bufferLength);
    return writeInAnyRadix<Report::always>(value, buffer, bufferLength, radix);
}

DUV_API DUV_ReturnCode litostr(int32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix) {
    if (buffer == nullptr || bufferLength == nullptr) return DUV_INVALID_ARGUMENT;
    // Only radix 10 has a sign; elsewhere the 32-bit pattern is written.
    const auto pattern = static_cast<uint32_t>(value);
    if (radix == 16) return writeNumber<Report::onOverflow>(Hexadecimal{}, false, pattern, buffer, bufferLength);
    if (radix == 10) {
        // Unsigned negation keeps -2147483648 exact.
        const bool minus = value < 0;
        return writeNumber<Report::onOverflow>(Decimal{}, minus, minus ? 0u - pattern : pattern, buffer, bufferLength);
    }
    return writeInAnyRadix<Report::onOverflow>(pattern, buffer, bufferLength, radix);
}

// ---------------------------------------------------------------------------
// Parsing numbers and booleans

DUV_API DUV_ReturnCode lstrtof(const LCHAR* string, float* value) { return parse(string, value, toFloat); }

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
