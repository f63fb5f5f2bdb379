// SPDX-License-Identifier: MIT
// The CRC on aarch64: folding by carry-less multiplication (PMULL, part of
// ARMv8's crypto extension), chosen at run time; the slicing loop where the
// processor lacks it. The kernel is compiled for the extension by a target
// attribute, so the build still runs on any ARMv8 processor.
#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

#include "crc/core.h"
#include "crc/paths.h"
#include "crc/portable.h"

#if defined(__linux__)
#include <sys/auxv.h>
#endif

#if defined(__clang__)
#define PCRC_PMULL_TARGET __attribute__((target("aes")))
#else
#define PCRC_PMULL_TARGET __attribute__((target("+crypto")))
#endif

namespace pcrc {
namespace {

// ---- What this processor has -------------------------------------------------

struct Features {
    bool pmull;  // 64-bit polynomial multiplication
};

// Linux tells through the auxiliary vector; docs/portability.md says how
// other systems tell.
Features readFeatures() {
    Features f{};
#if defined(__linux__)
    f.pmull = (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0;
#endif
    return f;
}

Features features() {
    return readOnce<Features, readFeatures>();
}

bool hasPmull() {
    return features().pmull;
}

// ---- Folding -----------------------------------------------------------------

// Eight 16-byte lanes are folded at once: a fold is a multiplication and an
// XOR, and with eight lanes in flight the processor's multipliers are kept
// busy while each lane waits on its own last fold. The loop's measure is in
// docs/performance.md.
constexpr size_t kLanes = 8;
constexpr size_t kBlock = 16 * kLanes;

inline constexpr FoldPair kFoldBlock = foldBy(8 * kBlock);
inline constexpr FoldPair kFold128 = foldBy(128);
inline constexpr uint64_t kX96 = xPowMod(96), kX64 = xPowMod(64);

// Sixteen bytes as one 128-bit polynomial, the first byte in the top bits:
// one table lookup reverses them.
PCRC_PMULL_TARGET inline uint8x16_t loadLane(const unsigned char* p, uint8x16_t reverse) {
    return vqtbl1q_u8(vld1q_u8(p), reverse);
}

PCRC_PMULL_TARGET inline poly64x2_t pairOf(FoldPair pair) {
    const uint64_t both[2] = {pair.low, pair.high};
    return vreinterpretq_p64_u64(vld1q_u64(both));
}

// x * x^d for the pair's d: the high half times one multiplier, the low
// half times the other.
PCRC_PMULL_TARGET inline uint8x16_t fold(uint8x16_t x, poly64x2_t pair) {
    const poly64x2_t v = vreinterpretq_p64_u8(x);
    const poly128_t low = vmull_p64(vgetq_lane_p64(v, 0), vgetq_lane_p64(pair, 0));
    const poly128_t high = vmull_high_p64(v, pair);
    return veorq_u8(vreinterpretq_u8_p128(low), vreinterpretq_u8_p128(high));
}

PCRC_PMULL_TARGET inline uint64_t clmulLow(uint64_t a, uint64_t b, uint64_t* high) {
    const uint64x2_t product = vreinterpretq_u64_p128(vmull_p64(a, b));
    *high = vgetq_lane_u64(product, 1);
    return vgetq_lane_u64(product, 0);
}

// The register left by a message congruent to x (a lane that ends where the
// message ends): x * x^32 mod P, as the 128-bit path of x86-64 reduces it.
PCRC_PMULL_TARGET inline uint32_t reduceLane(uint8x16_t x) {
    const uint64x2_t v = vreinterpretq_u64_u8(x);
    const uint64_t a = vgetq_lane_u64(v, 1), b = vgetq_lane_u64(v, 0);
    // x = A * x^64 + B, so x * x^32 = A * x^96 + B * x^32: fold A down.
    uint64_t tHigh = 0;
    uint64_t tLow = clmulLow(a, kX96, &tHigh);
    tLow ^= b << 32;
    tHigh ^= b >> 32;
    // t has 96 bits, C * x^64 + D with C of 32 bits: fold C down.
    uint64_t unused = 0;
    const uint64_t u = clmulLow(tHigh, kX64, &unused) ^ tLow;
    // Barrett: the quotient u / P, then u less the quotient times P.
    uint64_t qHigh = 0;
    const uint64_t qLow = clmulLow(u >> 32, kBarrett, &qHigh);
    const uint64_t q = (qLow >> 32) | (qHigh << 32);
    return static_cast<uint32_t>(u ^ clmulLow(q, kFullPolynomial, &unused));
}

PCRC_PMULL_TARGET uint32_t updatePmull(uint32_t crc, const unsigned char* p, size_t n) {
    if (n < kBlock) return updateSlicingBy16(crc, p, n);
    const uint8x16_t reverse = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

    // Started from crc, the register acts as if crc were XORed into the
    // first four bytes (the top of the first lane) and run from zero.
    // The loops over lanes are unrolled so that the lanes stay in registers.
    uint8x16_t lane[kLanes];
#pragma GCC unroll 8
    for (size_t i = 0; i < kLanes; ++i) lane[i] = loadLane(p + 16 * i, reverse);
    const uint32x4_t seed = {0, 0, 0, crc};
    lane[0] = veorq_u8(lane[0], vreinterpretq_u8_u32(seed));
    p += kBlock;
    n -= kBlock;

    const poly64x2_t byBlock = pairOf(kFoldBlock);
    for (; n >= kBlock; p += kBlock, n -= kBlock) {
#pragma GCC unroll 8
        for (size_t i = 0; i < kLanes; ++i) lane[i] = veorq_u8(fold(lane[i], byBlock), loadLane(p + 16 * i, reverse));
    }
    // Each lane onto the next, then the rest of the input a lane at a time.
    const poly64x2_t by128 = pairOf(kFold128);
    uint8x16_t x = lane[0];
#pragma GCC unroll 8
    for (size_t i = 1; i < kLanes; ++i) x = veorq_u8(fold(x, by128), lane[i]);
    for (; n >= 16; p += 16, n -= 16) x = veorq_u8(fold(x, by128), loadLane(p, reverse));
    return updateSlicingBy16(reduceLane(x), p, n);
}

// ---- The table ---------------------------------------------------------------

constexpr Path kPaths[] = {
    {"pmull", updatePmull, hasPmull, "PMULL (the crypto extension)"},
    kSlicingBy16Path,
};

constexpr StringPath kStringPaths[] = {
    kStrlenBlocksPath,
};

}  // namespace

constinit const Family family{kPaths, kStringPaths};

}  // namespace pcrc
