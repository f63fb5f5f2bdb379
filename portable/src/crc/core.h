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

// x^k mod P, one step at a time: for the constants fixed at build time.
constexpr uint32_t xPowMod(unsigned k) {
    uint32_t r = 1;
    for (unsigned i = 0; i < k; ++i) r = timesX(r);
    return r;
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

static_assert(xPowMod(31) == 0x80000000u && xPowMod(32) == kPolynomial);
static_assert(shiftByBytes(0) == 1 && shiftByBytes(4) == kPolynomial);
static_assert(shiftByBytes(100) == xPowMod(800));

}  // namespace pcrc

#endif
