/* SPDX-License-Identifier: MIT */
// The CRC's arithmetic, shared by every way of computing it: the register
// of CRC-32/MPEG-2 (polynomial 0x04C11DB7, most significant bit first) seen
// as a polynomial over GF(2) of degree below 32, x^31 in the top bit, and
// reduced modulo the polynomial P. The register after a message M of n
// bytes, started from c, is (c * x^(8n) + M * x^32) mod P, where the first
// byte of M holds its highest coefficients; every fast path and the joining
// of two CRCs rest on that identity.
#ifndef PCRC_CRC_CORE_H
#define PCRC_CRC_CORE_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace pcrc {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

// The register before any byte; with no final inversion it is also the CRC
// of no bytes at all.
constexpr uint32_t kPreset = 0xFFFFFFFFu;

// One step of the register through the polynomial: a multiplication by x.
constexpr uint32_t timesX(uint32_t r) {
    return (r & 0x80000000u) ? (r << 1) ^ kPolynomial : r << 1;
}

// a * b mod P, b's terms taken from the highest down (Horner's rule).
constexpr uint32_t multiplyModP(uint32_t a, uint32_t b) {
    uint32_t product = 0;
    for (int bit = 31; bit >= 0; --bit) {
        product = timesX(product);
        if ((b >> bit) & 1) product ^= a;
    }
    return product;
}

// x^k mod P, by repeated squaring of x: for the constants fixed at build
// time, of which there are enough that a step at a time would exceed what
// compilers evaluate.
constexpr uint32_t xPowMod(uint64_t k) {
    uint32_t result = 1, power = 2;  // 2 is x
    for (; k; k >>= 1) {
        if (k & 1) result = multiplyModP(result, power);
        power = multiplyModP(power, power);
    }
    return result;
}

// Entry k is x^(8 * 2^k) mod P, what a run of 2^k bytes multiplies the
// register by; a shift by any count of bytes is then one product per set
// bit of the count.
inline constexpr auto kByteRunPowers = [] {
    std::array<uint32_t, 64> powers{};
    uint32_t power = xPowMod(8);
    for (auto& p : powers) {
        p = power;
        power = multiplyModP(power, power);
    }
    return powers;
}();

// x^(8 * bytes) mod P.
constexpr uint32_t shiftByBytes(uint64_t bytes) {
    uint32_t result = 1;
    for (size_t k = 0; bytes; ++k, bytes >>= 1) {
        if (bytes & 1) result = multiplyModP(result, kByteRunPowers[k]);
    }
    return result;
}

// The CRC of A then B from the CRCs of each, both run from the preset. B's
// CRC is preset * x^(8n) + B * x^32; the joined one is crcA * x^(8n) +
// B * x^32, so the preset's share in B's CRC is exchanged for crcA's.
constexpr uint32_t combine(uint32_t crcA, uint32_t crcB, uint64_t lengthB) {
    return multiplyModP(crcA ^ kPreset, shiftByBytes(lengthB)) ^ crcB;
}

// ---- The byte table ----------------------------------------------------------

// Byte value i in the top of the register, shifted through eight times.
constexpr uint32_t tableEntry(uint32_t i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = timesX(r);
    return r;
}

using Table = std::array<uint32_t, 256>;

constexpr Table makeByteTable() {
    Table table{};
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = tableEntry(i);
    return table;
}

inline constexpr Table crcTable = makeByteTable();

static_assert(crcTable[0] == 0x00000000u);
static_assert(crcTable[1] == 0x04C11DB7u);
static_assert(crcTable[2] == 0x09823B6Eu);
static_assert(crcTable[3] == 0x0D4326D9u);
static_assert(crcTable[255] == 0xB1F740B4u);

constexpr uint32_t feedByte(uint32_t r, unsigned char b) {
    return (r << 8) ^ crcTable[(r >> 24) ^ b];
}

// ---- Constants of folding by carry-less multiplication ---------------------

// The 33-bit polynomial P itself, with its x^32 term.
constexpr uint64_t kFullPolynomial = (uint64_t{1} << 32) | kPolynomial;

// Carry-less a * b: the high and low 64 bits of the 127-bit product.
struct Product {
    uint64_t high, low;
};
constexpr Product clmul(uint64_t a, uint64_t b) {
    Product p{0, 0};
    for (int i = 0; i < 64; ++i) {
        if ((b >> i) & 1) {
            p.low ^= a << i;
            if (i) p.high ^= a >> (64 - i);
        }
    }
    return p;
}

// floor(x^64 / P), by long division, for the Barrett step that turns the
// last 64 bits into the register.
constexpr uint64_t barrettQuotient() {
    uint64_t rem = 0, quotient = 0;
    for (int i = 64; i >= 0; --i) {
        rem = (rem << 1) | (i == 64 ? 1u : 0u);
        if (rem & (uint64_t{1} << 32)) {
            quotient |= uint64_t{1} << i;
            rem ^= kFullPolynomial;
        }
    }
    return quotient;
}

inline constexpr uint64_t kBarrett = barrettQuotient();
// x^64 = kBarrett * P + s with s of degree below 32.
static_assert(clmul(kBarrett, kFullPolynomial).high == 1 && (clmul(kBarrett, kFullPolynomial).low >> 32) == 0);

// floor(x^96 / P) less its x^64 term, for the Barrett step on 96 bits.
constexpr uint64_t barrettQuotient96() {
    uint64_t rem = 0, quotient = 0;
    for (int i = 96; i >= 0; --i) {
        rem = (rem << 1) | (i == 96 ? 1u : 0u);
        if (rem & (uint64_t{1} << 32)) {
            if (i < 64) quotient |= uint64_t{1} << i;
            rem ^= kFullPolynomial;
        }
    }
    return quotient;
}

inline constexpr uint64_t kBarrett96 = barrettQuotient96();
// x^96 = (x^64 + kBarrett96) * P + s with s of degree below 32.
static_assert((clmul(kBarrett96, kFullPolynomial).high ^ kFullPolynomial) == uint64_t{1} << 32 &&
              (clmul(kBarrett96, kFullPolynomial).low >> 32) == 0);

// The pair of multipliers that carries a 128-bit lane d bits further along
// the message: with X = H * x^64 + L, X * x^d = H * x^(d+64) + L * x^d, and
// both powers reduce to 32 bits, so each product stays within 96 bits.
struct FoldPair {
    uint64_t high, low;
};
constexpr FoldPair foldBy(unsigned bits) {
    return {xPowMod(bits + 64), xPowMod(bits)};
}

// Lane j counted back from the last whole lane of a message (j = 0), times
// x^32 as the register takes it: H * x^(128j+96) + L * x^(128j+32), each
// multiplier reduced to 32 bits, so the two products stay within 96 bits.
constexpr FoldPair toEnd(size_t j) {
    return foldBy(static_cast<unsigned>(128 * j + 32));
}

// A FoldPair as a vector register holds it in memory: the low multiplier
// first.
struct LaneMultipliers {
    uint64_t low, high;
};
static_assert(sizeof(LaneMultipliers) == 16);

// The multipliers that carry lanes count - 1 down to 0 to the end, in that
// order, so that those of a lane at distance j and of the lanes after it
// are one load starting at entry count - 1 - j.
template <size_t count>
constexpr std::array<LaneMultipliers, count> makeToEndTable() {
    std::array<LaneMultipliers, count> table{};
    // Each lane further back is 128 bits further: one product each.
    const uint32_t by128 = xPowMod(128);
    FoldPair pair = toEnd(0);
    for (size_t j = 0; j < count; ++j) {
        table[count - 1 - j] = {pair.low, pair.high};
        pair = {multiplyModP(static_cast<uint32_t>(pair.high), by128),
                multiplyModP(static_cast<uint32_t>(pair.low), by128)};
    }
    return table;
}

static_assert(xPowMod(31) == 0x80000000u && xPowMod(32) == kPolynomial && xPowMod(33) == timesX(kPolynomial));
static_assert(makeToEndTable<3>()[0].high == toEnd(2).high && makeToEndTable<3>()[0].low == toEnd(2).low);
static_assert(shiftByBytes(0) == 1 && shiftByBytes(4) == kPolynomial);
static_assert(shiftByBytes(100) == xPowMod(800));

}  // namespace pcrc

#endif
