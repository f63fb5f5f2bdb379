// SPDX-License-Identifier: MIT
// The text module's number writers: 32-bit integers as text in a radix.
#include "LCHAR.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "DUV_ReturnCode.h"

namespace {

// ---------------------------------------------------------------------------
// Writing numbers

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

constexpr bool isWriterRadix(uint32_t radix) {
    return radix >= 2 && radix <= 36;
}

// The writers first count the digits, so that a text that does not fit
// leaves the buffer untouched, and then write them straight into place.
// Radix 10 and 16, the common ones, build all their digits at once in a
// 64-bit word from tables of digit pairs and store only those of the text,
// which spares the branch per digit that a loop mispredicts when lengths
// vary; it measured faster than a loop of one division per digit and a
// copy out of a scratch buffer (docs/performance.md, "The second round:
// writers, case-blind comparison, hash table"). Other radices keep that
// loop.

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

// Stores the last n (1 to 8) of the eight characters in digits, the first
// in the lowest byte, and a terminator. Stores that may overlap write
// exactly those n + 1 bytes: from n = 3 on, three of four bytes, at the
// start, the middle and the end, so that only the shortest texts take
// another branch. The end is the same bytes of digits whatever n is, so
// its store waits for no shift by the length.
void storeText(LCHAR* to, uint64_t digits, size_t n) {
    // 8 * (8 - n) taken modulo 64, which the shift does anyway.
    const uint64_t chars = digits >> ((0 - 8 * n) & 63);
    if (n >= 3) [[likely]] {
        const size_t middle = (n - 3) / 2;
        storeWord(to, static_cast<uint32_t>(chars));
        storeWord(to + middle, static_cast<uint32_t>(chars >> (8 * middle)));
        storeWord(to + n - 3, static_cast<uint32_t>(digits >> 40));
    } else {
        storeWord(to, static_cast<uint16_t>(chars));
        storeWord(to + n - 1, static_cast<uint16_t>(digits >> 56));
    }
}

// The two digits of each value below radix squared, the first in the lower
// byte.
template <size_t radix>
constexpr auto digitPairs() {
    std::array<uint16_t, radix * radix> pairs{};
    for (size_t v = 0; v < pairs.size(); ++v)
        pairs[v] = static_cast<uint16_t>(kDigits[v / radix] | (kDigits[v % radix] << 8));
    return pairs;
}

// The decimal pairs again for each of the four places of a word, so that a
// word of them is four loads joined by OR, with no shift between.
constexpr auto kDecimalPairsAt = [] {
    constexpr auto pairs = digitPairs<10>();
    std::array<std::array<uint64_t, pairs.size()>, 4> at{};
    for (size_t place = 0; place != at.size(); ++place) {
        for (size_t v = 0; v != pairs.size(); ++v) at[place][v] = uint64_t{pairs[v]} << (16 * place);
    }
    return at;
}();

// The eight decimal digits of a value below 10^8, leading zeros included,
// the first in the lowest byte. Each pair is a quotient by a power of 100
// less a hundred times the next, and no pair waits for another, where
// splitting the value into halves, quarters and digits made a chain of
// six products; with the lookups, it measured faster (docs/performance.md,
// "The fourth round: the CRC on either vendor", the writers' third pass).
constexpr uint64_t eightDecimalDigits(uint32_t value) {
    const uint32_t by100 = value / 100, by10000 = value / 10000, by1000000 = value / 1000000;
    return kDecimalPairsAt[0][by1000000] | kDecimalPairsAt[1][by10000 - 100 * by1000000] |
           kDecimalPairsAt[2][by100 - 100 * by10000] | kDecimalPairsAt[3][value - 100 * by100];
}
static_assert(eightDecimalDigits(12345678) == 0x3837363534333231ull);
static_assert(eightDecimalDigits(7) == 0x3730303030303030ull);
static_assert(UINT32_MAX / 100000000 < 100, "the digits above 10^8 are one pair");

// Each radix gives the number of digits of a value and writes those n
// digits and a terminator from begin on. The rarer cases are kept out of
// line, so that the common ones need no registers saved.
[[gnu::noinline]] void putTenDecimalDigits(uint32_t value, LCHAR* begin, size_t n);
[[gnu::noinline]] void putDigitsByDivision(uint32_t value, uint32_t radix, LCHAR* begin, size_t n);

// Indexed by the count of zeros above a value's highest bit: the digit count d of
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
        steps[31 - bit] = digits << 32;
        if (power < 2 * low) steps[31 - bit] += (uint64_t{1} << 32) - power;
    }
    return steps;
}();

struct Decimal {
    static constexpr size_t count(uint32_t value) {
        return static_cast<size_t>((value + kDigitCountSteps[static_cast<unsigned>(std::countl_zero(value | 1u))]) >>
                                   32);
    }
    static void put(uint32_t value, LCHAR* begin, size_t n) {
        if (n > 8) return putTenDecimalDigits(value, begin, n);
        storeText(begin, eightDecimalDigits(value), n);
    }
};

// Nine or ten digits: the one or two above 10^8, then the other eight, which
// overwrite the second of the first two where there is only one.
void putTenDecimalDigits(uint32_t value, LCHAR* begin, size_t n) {
    storeWord(begin, static_cast<uint16_t>(kDecimalPairsAt[0][value / 100000000] >> (8 * (10 - n))));
    storeText(begin + n - 8, eightDecimalDigits(value % 100000000), 8);
}

// The two hexadecimal digits of each byte. Four lookups take fewer steps
// than spreading the nibbles over a word, and measured faster
// (docs/performance.md, "The second round: writers, case-blind comparison,
// hash table").
constexpr auto kHexPairs = digitPairs<16>();

// The eight hexadecimal digits of value, the first in the lowest byte.
constexpr uint64_t eightHexDigits(uint32_t value) {
    return uint64_t{kHexPairs[value >> 24]} | (uint64_t{kHexPairs[(value >> 16) & 255]} << 16) |
           (uint64_t{kHexPairs[(value >> 8) & 255]} << 32) | (uint64_t{kHexPairs[value & 255]} << 48);
}
static_assert(eightHexDigits(0x0123abcdu) == 0x6463626133323130ull);
static_assert(eightHexDigits(0xF09u) == 0x3930663030303030ull);

struct Hexadecimal {
    static constexpr size_t count(uint32_t value) { return static_cast<size_t>(std::bit_width(value | 1u) + 3) / 4; }
    static void put(uint32_t value, LCHAR* begin, size_t n) { storeText(begin, eightHexDigits(value), n); }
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
        if (Decimal::count(below) != AnyRadix{10}.count(below) ||
            Decimal::count(below + 1) != AnyRadix{10}.count(below + 1))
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

// The text is an optional minus sign and the digits of magnitude. Where
// there may be a sign, it is stored whatever the value, and the first digit
// overwrites it when there is none: a branch on signs that vary misses
// (docs/performance.md, "The fourth round: the CRC on either vendor", the
// writers' third pass).
enum class Sign { never, maybe };

template <Report report, Sign sign = Sign::never, class Radix>
[[gnu::always_inline]] inline DUV_ReturnCode writeNumber(Radix radix, bool minus, uint32_t magnitude, LCHAR* buffer,
                                                         uint32_t* bufferLength) {
    const size_t length = size_t{minus} + radix.count(magnitude);
    const uint32_t size = *bufferLength;
    const bool fits = size > length;
    if (report == Report::always || !fits) *bufferLength = static_cast<uint32_t>(length);
    if (!fits) return DUV_BUFFER_OVERFLOW;
    if (sign == Sign::maybe) buffer[0] = '-';
    radix.put(magnitude, buffer + size_t{minus}, length - size_t{minus});
    return DUV_SUCCESS;
}

// The radices other than 10 and 16, kept out of line; also the one place
// that refuses a radix.
template <Report report>
[[gnu::noinline]] DUV_ReturnCode writeInAnyRadix(uint32_t value, LCHAR* buffer, uint32_t* bufferLength,
                                                 uint32_t radix) {
    // Outside 2..36 there is no digit alphabet: 0 would divide by zero and
    // 1 would never bring the value down to 0.
    if (!isWriterRadix(radix)) return DUV_INVALID_ARGUMENT;
    return writeNumber<report>(AnyRadix{radix}, false, value, buffer, bufferLength);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Writing numbers

// Each entry tests its pointers once and then the common radices, each of
// which is written inline: where the compiler was left to choose, it moved
// the writers into functions of their own behind further tests, which
// measured slower (docs/performance.md, "The second round:
// writers, case-blind comparison, hash table"). Radix 10, the commonest,
// is marked likely, so that it runs straight through the entry with no
// taken branch.
DUV_API DUV_ReturnCode lultostr(uint32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix) {
    if (buffer == nullptr || bufferLength == nullptr) return DUV_INVALID_ARGUMENT;
    if (radix == 16) return writeNumber<Report::always>(Hexadecimal{}, false, value, buffer, bufferLength);
    if (radix == 10) [[likely]]
        return writeNumber<Report::always>(Decimal{}, false, value, buffer, bufferLength);
    return writeInAnyRadix<Report::always>(value, buffer, bufferLength, radix);
}

DUV_API DUV_ReturnCode litostr(int32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix) {
    if (buffer == nullptr || bufferLength == nullptr) return DUV_INVALID_ARGUMENT;
    // Only radix 10 has a sign; elsewhere the 32-bit pattern is written.
    const auto pattern = static_cast<uint32_t>(value);
    if (radix == 10) [[likely]] {
        // The magnitude by a mask of the sign rather than a choice, which
        // the compiler would make a branch; unsigned, -2147483648 stays exact.
        const uint32_t negative = 0u - (pattern >> 31);
        const uint32_t magnitude = (pattern ^ negative) - negative;
        return writeNumber<Report::onOverflow, Sign::maybe>(Decimal{}, negative != 0, magnitude, buffer, bufferLength);
    }
    if (radix == 16) return writeNumber<Report::onOverflow>(Hexadecimal{}, false, pattern, buffer, bufferLength);
    return writeInAnyRadix<Report::onOverflow>(pattern, buffer, bufferLength, radix);
}

}  // extern "C"
