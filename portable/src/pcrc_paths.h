/* SPDX-License-Identifier: MIT */
// The ways of feeding bytes into the CRC register, kept apart from the entry
// points so that each can be checked and measured on its own. Every path
// takes the register, the bytes and their count, and returns the register as
// the byte loop would leave it.
//
// The register is CRC-32/MPEG-2's: polynomial 0x04C11DB7, most significant
// bit first. Seen as polynomials over GF(2), the register after a message M
// of n bytes, started from c, is (c * x^(8n) + M * x^32) mod P, where the
// first byte of M holds its highest coefficients. Both fast paths rest on
// that identity.
#ifndef PCRC_PATHS_H
#define PCRC_PATHS_H

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define PCRC_HAVE_FOLDING 1
#else
#define PCRC_HAVE_FOLDING 0
#endif

#include "crc/core.h"

namespace pcrc {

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

// The reference: one table lookup per byte. The faster paths hand their
// short tails to it.
inline uint32_t updateBytewise(uint32_t crc, const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) crc = feedByte(crc, p[i]);
    return crc;
}

// ---- Slicing: several bytes per step, on every platform -------------------

// Table k maps a byte to what it leaves in the register once k zero bytes
// have followed it; table 0 is the byte table. A block of kSlice bytes is
// then the XOR of one lookup per byte, all independent of each other, in
// place of a chain of kSlice dependent lookups.
constexpr size_t kSlice = 16;

constexpr std::array<Table, kSlice> makeSliceTables() {
    std::array<Table, kSlice> tables{};
    tables[0] = crcTable;
    for (size_t k = 1; k < kSlice; ++k) {
        for (size_t i = 0; i < 256; ++i) tables[k][i] = feedByte(tables[k - 1][i], 0);
    }
    return tables;
}

inline constexpr std::array<Table, kSlice> sliceTables = makeSliceTables();

// Four bytes in the order the register takes them, assembled from single
// bytes so that the host's byte order and the pointer's alignment play no
// part; compilers turn this into one load (and a swap where needed).
inline uint32_t loadBigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// One block of n bytes (16, 8 or 4). The register overlaps the first four
// bytes of the block; the byte at offset i still has n - 1 - i bytes to go
// after it, and so takes its value from table n - 1 - i.
template <size_t n>
inline uint32_t sliceBlock(uint32_t crc, const unsigned char* p) {
    static_assert(n % 4 == 0 && n <= kSlice);
    uint32_t r = 0;
    for (size_t w = 0; w < n; w += 4) {
        uint32_t word = loadBigEndian32(p + w);
        if (w == 0) word ^= crc;
        r ^= sliceTables[n - 1 - w][word >> 24] ^ sliceTables[n - 2 - w][(word >> 16) & 0xFF] ^
             sliceTables[n - 3 - w][(word >> 8) & 0xFF] ^ sliceTables[n - 4 - w][word & 0xFF];
    }
    return r;
}

// Blocks of 16 bytes, then at most one of 8 and one of 4, so that short
// inputs such as hash keys leave at most three bytes to the byte loop.
inline uint32_t updateSliced(uint32_t crc, const unsigned char* p, size_t n) {
    for (; n >= kSlice; p += kSlice, n -= kSlice) crc = sliceBlock<kSlice>(crc, p);
    if (n >= 8) {
        crc = sliceBlock<8>(crc, p);
        p += 8;
        n -= 8;
    }
    if (n >= 4) {
        crc = sliceBlock<4>(crc, p);
        p += 4;
        n -= 4;
    }
    return updateBytewise(crc, p, n);
}

// ---- Folding with carry-less multiplication, x86-64 ------------------------

// The 33-bit polynomial P itself, with its x^32 term.
constexpr uint64_t kFullPolynomial = (uint64_t{1} << 32) | kPolynomial;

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

inline constexpr uint64_t kBarrett = barrettQuotient();
// x^64 = kBarrett * P + s with s of degree below 32.
static_assert(clmul(kBarrett, kFullPolynomial).high == 1 && (clmul(kBarrett, kFullPolynomial).low >> 32) == 0);

#if PCRC_HAVE_FOLDING

// Four 16-byte lanes are folded at once, so that the multiplications of one
// block do not wait on those of the block before it. Shorter inputs do not
// repay the set-up and the final reduction.
constexpr size_t kFoldLanes = 4;
constexpr size_t kFoldBlock = 16 * kFoldLanes;
constexpr size_t kFoldMinimum = kFoldBlock;

#define PCRC_FOLD_TARGET __attribute__((target("pclmul,ssse3")))

// The pair of multipliers that carries a 128-bit lane d bits further along
// the message: with X = H * x^64 + L, X * x^d = H * x^(d+64) + L * x^d, and
// both powers reduce to 32 bits, so each product stays within 96 bits.
struct FoldPair {
    uint64_t high, low;
};
constexpr FoldPair foldBy(unsigned bits) {
    return {xPowMod(bits + 64), xPowMod(bits)};
}

inline constexpr FoldPair kFoldBlockPair = foldBy(8 * kFoldBlock);
inline constexpr FoldPair kFold128 = foldBy(128);
inline constexpr FoldPair kFold256 = foldBy(256);
inline constexpr FoldPair kFold384 = foldBy(384);

PCRC_FOLD_TARGET inline __m128i foldPair(FoldPair pair) {
    return _mm_set_epi64x(static_cast<long long>(pair.high), static_cast<long long>(pair.low));
}

// Sixteen bytes as one 128-bit polynomial: the first byte in the top bits.
PCRC_FOLD_TARGET inline __m128i loadLane(const unsigned char* p) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

PCRC_FOLD_TARGET inline __m128i fold(__m128i x, __m128i pair) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, pair, 0x11), _mm_clmulepi64_si128(x, pair, 0x00));
}

// The register left by a message congruent to x (a 128-bit lane that ends
// where the message ends): x * x^32 mod P.
PCRC_FOLD_TARGET inline uint32_t reduceLane(__m128i x) {
    // x = A * x^64 + B, so x * x^32 = A * x^96 + B * x^32: fold A down.
    const __m128i k96 = _mm_cvtsi64_si128(static_cast<long long>(xPowMod(96)));
    __m128i t = _mm_xor_si128(_mm_clmulepi64_si128(x, k96, 0x01), _mm_slli_si128(_mm_move_epi64(x), 4));
    // t has 96 bits, C * x^64 + D with C of 32 bits: fold C down.
    const __m128i k64 = _mm_cvtsi64_si128(static_cast<long long>(xPowMod(64)));
    const __m128i u = _mm_xor_si128(_mm_clmulepi64_si128(t, k64, 0x01), _mm_move_epi64(t));
    // Barrett: the quotient u / P is floor(floor(u / x^32) * floor(x^64 / P) / x^32),
    // exactly, and the remainder is u minus quotient times P, of which only
    // the low 32 bits are wanted.
    const __m128i mu = _mm_cvtsi64_si128(static_cast<long long>(kBarrett));
    const __m128i poly = _mm_cvtsi64_si128(static_cast<long long>(kFullPolynomial));
    const __m128i q = _mm_srli_epi64(_mm_clmulepi64_si128(_mm_srli_epi64(u, 32), mu, 0x00), 32);
    const __m128i r = _mm_xor_si128(u, _mm_clmulepi64_si128(q, poly, 0x00));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(r));
}

// The rest of a message after the lanes have been folded into x: whole
// 16-byte pieces folded in one at a time, the lane reduced to the register,
// and the last few bytes fed one by one.
PCRC_FOLD_TARGET inline uint32_t finishFolded(__m128i x, const unsigned char* p, size_t n) {
    const __m128i by128 = foldPair(kFold128);
    for (; n >= 16; p += 16, n -= 16) x = _mm_xor_si128(fold(x, by128), loadLane(p));
    return updateBytewise(reduceLane(x), p, n);
}

// Lanes that stand 384, 256, 128 and 0 bits before the end of what has been
// read, folded onto the last.
PCRC_FOLD_TARGET inline __m128i foldFourLanes(__m128i a, __m128i b, __m128i c, __m128i d) {
    return _mm_xor_si128(_mm_xor_si128(fold(a, foldPair(kFold384)), fold(b, foldPair(kFold256))),
                         _mm_xor_si128(fold(c, foldPair(kFold128)), d));
}

PCRC_FOLD_TARGET inline uint32_t updateFolded(uint32_t crc, const unsigned char* p, size_t n) {
    if (n < kFoldMinimum) return updateSliced(crc, p, n);

    // Started from crc, the register acts as if crc were XORed into the
    // first four bytes and the message then run from zero.
    __m128i lane[kFoldLanes];
    for (size_t i = 0; i < kFoldLanes; ++i) lane[i] = loadLane(p + 16 * i);
    lane[0] = _mm_xor_si128(lane[0], _mm_set_epi32(static_cast<int>(crc), 0, 0, 0));
    p += kFoldBlock;
    n -= kFoldBlock;

    const __m128i byBlock = foldPair(kFoldBlockPair);
    for (; n >= kFoldBlock; p += kFoldBlock, n -= kFoldBlock) {
        for (size_t i = 0; i < kFoldLanes; ++i) lane[i] = _mm_xor_si128(fold(lane[i], byBlock), loadLane(p + 16 * i));
    }
    return finishFolded(foldFourLanes(lane[0], lane[1], lane[2], lane[3]), p, n);
}

// PCLMULQDQ for the products, SSSE3 for the byte reversal.
inline bool haveFolding() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return (ecx & bit_PCLMUL) && (ecx & bit_SSSE3);
}

// ---- The same folding, four lanes to a 512-bit register --------------------

// A processor with VPCLMULQDQ multiplies four lane pairs in one instruction:
// four registers of four lanes each carry 256 bytes per step. The lanes of
// one register are consecutive 16-byte pieces, so the whole register moves
// by one distance, and at the end its four lanes fold like the four above.
constexpr size_t kWideRegisters = 4;
constexpr size_t kWideBlock = 64 * kWideRegisters;
constexpr size_t kWideMinimum = kWideBlock;

#define PCRC_WIDE_TARGET __attribute__((target("pclmul,ssse3,avx512f,avx512bw,vpclmulqdq")))

inline constexpr FoldPair kWideBlockPair = foldBy(8 * kWideBlock);
inline constexpr FoldPair kWide512 = foldBy(512);
inline constexpr FoldPair kWide1024 = foldBy(1024);
inline constexpr FoldPair kWide1536 = foldBy(1536);

// The same 128-bit pattern in every lane. Spelt out rather than broadcast:
// GCC 12 warns about the undefined start value inside the broadcast and
// extract intrinsics.
PCRC_WIDE_TARGET inline __m512i everyLane(uint64_t high, uint64_t low) {
    const auto h = static_cast<long long>(high), l = static_cast<long long>(low);
    return _mm512_set_epi64(h, l, h, l, h, l, h, l);
}

PCRC_WIDE_TARGET inline __m512i widePair(FoldPair pair) {
    return everyLane(pair.high, pair.low);
}

PCRC_WIDE_TARGET inline __m512i loadWide(const unsigned char* p) {
    // Byte i of each lane takes byte 15 - i, as in loadLane.
    const __m512i reverse = everyLane(0x0001020304050607u, 0x08090A0B0C0D0E0Fu);
    return _mm512_shuffle_epi8(_mm512_loadu_si512(p), reverse);
}

PCRC_WIDE_TARGET inline __m512i foldWide(__m512i x, __m512i pair) {
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(x, pair, 0x11), _mm512_clmulepi64_epi128(x, pair, 0x00));
}

PCRC_WIDE_TARGET inline uint32_t updateFoldedWide(uint32_t crc, const unsigned char* p, size_t n) {
    if (n < kWideMinimum) return updateFolded(crc, p, n);

    __m512i reg[kWideRegisters];
    for (size_t i = 0; i < kWideRegisters; ++i) reg[i] = loadWide(p + 64 * i);
    // The first four bytes are the top of the lowest lane.
    reg[0] = _mm512_xor_si512(reg[0], _mm512_zextsi128_si512(_mm_set_epi32(static_cast<int>(crc), 0, 0, 0)));
    p += kWideBlock;
    n -= kWideBlock;

    const __m512i byBlock = widePair(kWideBlockPair);
    for (; n >= kWideBlock; p += kWideBlock, n -= kWideBlock) {
        for (size_t i = 0; i < kWideRegisters; ++i) reg[i] = _mm512_xor_si512(foldWide(reg[i], byBlock), loadWide(p + 64 * i));
    }

    const __m512i all = _mm512_xor_si512(
        _mm512_xor_si512(foldWide(reg[0], widePair(kWide1536)), foldWide(reg[1], widePair(kWide1024))),
        _mm512_xor_si512(foldWide(reg[2], widePair(kWide512)), reg[3]));
    // Through memory, not the extract intrinsic (see everyLane).
    __m128i lanes[4];
    _mm512_storeu_si512(lanes, all);
    return finishFolded(foldFourLanes(lanes[0], lanes[1], lanes[2], lanes[3]), p, n);
}

// Besides the instructions, the system must save the 512-bit registers and
// the mask registers on a context switch (XCR0 bits 1, 2 and 5 to 7).
inline bool haveWideFolding() {
    constexpr unsigned kOsXsave = 1u << 27;               // leaf 1, ecx
    constexpr unsigned kAvx512F = 1u << 16;               // leaf 7, ebx
    constexpr unsigned kAvx512BW = 1u << 30;              // leaf 7, ebx
    constexpr unsigned kVpclmulqdq = 1u << 10;            // leaf 7, ecx
    constexpr unsigned kZmmState = 0x2u | 0x4u | 0xE0u;   // XCR0
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!haveFolding() || !__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & kOsXsave)) return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    if ((ebx & (kAvx512F | kAvx512BW)) != (kAvx512F | kAvx512BW) || !(ecx & kVpclmulqdq)) return false;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    return (xcr0 & kZmmState) == kZmmState;
}

// ---- Folding, two lanes to a 256-bit register ------------------------------

// A processor with VPCLMULQDQ and AVX2 but without AVX-512 multiplies two
// lane pairs in one instruction: four registers carry 128 bytes per step.
// Then every lane left, in the registers and in the input, is carried
// straight to the end of the whole lanes and reduced to 96 bits in one pass
// of independent products, rather than folded onto one lane and down in a
// chain as above; that pass is what makes short inputs fast. Against the
// 128-bit path, each called directly: 1.9 times at 1 MiB, 1.7 at 4 KiB and
// 1.8 at 64 bytes; the entry point, choosing it, is 1.14 to 2.1 times ISA-L
// from 64 bytes to 1 MiB. Eight registers measured the same as four from
// 1 KiB up and slower below.
constexpr size_t kMidRegisters = 4;
constexpr size_t kMidBlock = 32 * kMidRegisters;
// Lanes counted back from the end that the final pass meets: those after
// the registers' last step (fewer than a block's) and the registers' own.
constexpr size_t kMidDistances = 4 * kMidRegisters - 1;

// Lane j counted back from the last whole lane (j = 0), times x^32 as the
// register takes it: H * x^(128j+96) + L * x^(128j+32), each multiplier
// reduced to 32 bits, so the two products stay within 96 bits.
constexpr FoldPair toEnd(size_t j) {
    return foldBy(static_cast<unsigned>(128 * j + 32));
}

// A FoldPair as a lane holds it in memory: the low multiplier first.
struct LaneMultipliers {
    uint64_t low, high;
};

// The multipliers for lanes kMidDistances - 1 down to 0, in that order, so
// that those for the lane at distance j and the one after it (j - 1) are
// one 32-byte load.
constexpr std::array<LaneMultipliers, kMidDistances> makeToEndTable() {
    std::array<LaneMultipliers, kMidDistances> table{};
    for (size_t k = 0; k < table.size(); ++k) {
        const FoldPair pair = toEnd(table.size() - 1 - k);
        table[k] = {pair.low, pair.high};
    }
    return table;
}

inline constexpr auto toEndTable = makeToEndTable();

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

#define PCRC_MID_TARGET __attribute__((target("pclmul,ssse3,avx2,vpclmulqdq")))

PCRC_MID_TARGET inline __m256i midPair(FoldPair pair) {
    const auto h = static_cast<long long>(pair.high), l = static_cast<long long>(pair.low);
    return _mm256_set_epi64x(h, l, h, l);
}

PCRC_MID_TARGET inline __m256i loadMid(const unsigned char* p) {
    // Byte i of each lane takes byte 15 - i, as in loadLane.
    const __m256i reverse = _mm256_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F, 0x0001020304050607,
                                              0x08090A0B0C0D0E0F);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), reverse);
}

PCRC_MID_TARGET inline __m256i foldMid(__m256i x, __m256i pair) {
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(x, pair, 0x11), _mm256_clmulepi64_epi128(x, pair, 0x00));
}

// Lanes j (low half) and j - 1 (high half) carried to the end.
PCRC_MID_TARGET inline __m256i toEndMid(__m256i x, size_t j) {
    return foldMid(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&toEndTable[kMidDistances - 1 - j])));
}

// The register left by v, of fewer than 96 bits: v mod P, by Barrett with
// T = floor(v / x^32). The quotient Q = floor(T * floor(x^96 / P) / x^64)
// is exact, and is T + floor(T * M / x^64) with M the quotient less its x^64
// term; the remainder's low 32 bits are v's less those of Q * P, where P's
// x^32 term adds none. Q's two terms are multiplied by P side by side.
PCRC_MID_TARGET inline uint32_t reduce96(__m128i v) {
    const __m128i mu = _mm_cvtsi64_si128(static_cast<long long>(kBarrett96));
    const __m128i poly = _mm_cvtsi64_si128(static_cast<long long>(kPolynomial));
    const __m128i t = _mm_srli_si128(v, 4);
    const __m128i tm = _mm_clmulepi64_si128(t, mu, 0x00);
    const __m128i r = _mm_xor_si128(_mm_clmulepi64_si128(t, poly, 0x00), _mm_clmulepi64_si128(tm, poly, 0x01));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_xor_si128(v, r)));
}

PCRC_MID_TARGET inline uint32_t updateFoldedMid(uint32_t crc, const unsigned char* p, size_t n) {
    if (n < 32) return updateSliced(crc, p, n);

    // Started from crc, the register acts as if crc were XORed into the
    // first four bytes (the top of the first lane) and run from zero.
    const __m256i seed = _mm256_set_epi32(0, 0, 0, 0, static_cast<int>(crc), 0, 0, 0);
    const size_t tail = n % 16;
    size_t lanes = n / 16;
    // Two sums, so that the final pass is not one chain of XORs.
    __m256i sum0, sum1;
    if (lanes >= 2 * kMidRegisters) {
        __m256i reg[kMidRegisters];
        for (size_t i = 0; i < kMidRegisters; ++i) reg[i] = loadMid(p + 32 * i);
        reg[0] = _mm256_xor_si256(reg[0], seed);
        p += kMidBlock;
        lanes -= 2 * kMidRegisters;
        const __m256i byBlock = midPair(foldBy(8 * kMidBlock));
        for (; lanes >= 2 * kMidRegisters; p += kMidBlock, lanes -= 2 * kMidRegisters) {
            for (size_t i = 0; i < kMidRegisters; ++i) {
                reg[i] = _mm256_xor_si256(foldMid(reg[i], byBlock), loadMid(p + 32 * i));
            }
        }
        const size_t last = lanes + 2 * kMidRegisters - 1;
        sum0 = _mm256_xor_si256(toEndMid(reg[0], last), toEndMid(reg[2], last - 4));
        sum1 = _mm256_xor_si256(toEndMid(reg[1], last - 2), toEndMid(reg[3], last - 6));
    } else {
        sum0 = toEndMid(_mm256_xor_si256(loadMid(p), seed), lanes - 1);
        sum1 = _mm256_setzero_si256();
        p += 32;
        lanes -= 2;
    }
    for (; lanes >= 4; p += 64, lanes -= 4) {
        sum0 = _mm256_xor_si256(sum0, toEndMid(loadMid(p), lanes - 1));
        sum1 = _mm256_xor_si256(sum1, toEndMid(loadMid(p + 32), lanes - 3));
    }
    if (lanes >= 2) {
        sum1 = _mm256_xor_si256(sum1, toEndMid(loadMid(p), lanes - 1));
        p += 32;
        lanes -= 2;
    }
    const __m256i sum = _mm256_xor_si256(sum0, sum1);
    __m128i v = _mm_xor_si128(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    if (lanes) {
        // The last whole lane, at distance 0.
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&toEndTable.back()));
        v = _mm_xor_si128(v, fold(loadLane(p), last));
        p += 16;
    }
    const uint32_t reg = reduce96(v);
    return tail ? updateSliced(reg, p, tail) : reg;
}

// VPCLMULQDQ on 256-bit registers needs AVX, and the system must save the
// 256-bit state on a context switch (XCR0 bits 1 and 2).
inline bool haveMidFolding() {
    constexpr unsigned kOsXsave = 1u << 27;     // leaf 1, ecx
    constexpr unsigned kAvx = 1u << 28;         // leaf 1, ecx
    constexpr unsigned kAvx2 = 1u << 5;         // leaf 7, ebx
    constexpr unsigned kVpclmulqdq = 1u << 10;  // leaf 7, ecx
    constexpr unsigned kYmmState = 0x2u | 0x4u; // XCR0
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!haveFolding() || !__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    if ((ecx & (kOsXsave | kAvx)) != (kOsXsave | kAvx)) return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    if (!(ebx & kAvx2) || !(ecx & kVpclmulqdq)) return false;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    return (xcr0 & kYmmState) == kYmmState;
}

#endif  // PCRC_HAVE_FOLDING

// ---- The entry points' common core ----------------------------------------

#if PCRC_HAVE_FOLDING
constexpr size_t kLongInput = kFoldMinimum;
#else
constexpr size_t kLongInput = SIZE_MAX;
#endif

// The path for long inputs that this processor was found to support; defined
// with the entry points and private to the library.
uint32_t updateLong(uint32_t crc, const unsigned char* p, size_t n);

// Every entry point funnels through here, so NULL and empty input mean the
// same thing for all of them. Short inputs skip the indirect call; being
// inline, they cost a caller in the library no call at all.
inline uint32_t update(uint32_t crc, const void* data, size_t length) {
    if (!data || length == 0) return crc;
    const auto* p = static_cast<const unsigned char*>(data);
    if (length < kLongInput) return updateSliced(crc, p, length);
    return updateLong(crc, p, length);
}

#if PCRC_HAVE_FOLDING
// ---- Strings of up to 32 characters, x86-64 --------------------------------

// Hash-table keys are short strings. Finding the length first and then
// slicing costs a call and about a hundred instructions for a key of 15
// characters; here the characters are found and put in order in vector
// registers and reduced by multiplication. Called in a loop by itself the
// hash gains little (1.08 times strlen and slicing over keys of 5 to 24
// characters, bench "CrcString"), but a lookup of a million keys, which
// waits on memory, overlaps the more lookups the less each does before its
// loads: absent keys went from 0.52 to 0.78 of GHashTable's rate.

constexpr size_t kShortString = 32;

// The register after n zero bytes run from the preset. The register is
// linear in what it was started from and in the message, so a message of n
// bytes leaves this XOR what the message alone leaves from zero.
inline constexpr auto kPresetShare = [] {
    std::array<uint32_t, kShortString + 1> share{};
    uint32_t r = 0xFFFFFFFFu;
    for (auto& s : share) {
        s = r;
        r = feedByte(r, 0);
    }
    return share;
}();

// The compiler's own byte vector, for the wrapping byte arithmetic: the
// intrinsics for it are refused by the static checks.
using ByteLanes = signed char __attribute__((vector_size(16)));

// Shuffle indices that take the bytes from position i of a block down:
// lane j holds i - j, and those below 0, with their top bit set, give zero.
PCRC_FOLD_TARGET __attribute__((always_inline)) inline __m128i downFrom(size_t i) {
    constexpr ByteLanes lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return reinterpret_cast<__m128i>(static_cast<signed char>(i) - lanes);
}

// The sixteen bytes that end at position i of block, with the bytes of the
// block before it above them, as one lane: the byte at i in the lowest
// place. The indices into the block before are those into this one plus
// 16, with the top bit set where this block supplies the byte, so that each
// block gives only its own lanes.
PCRC_FOLD_TARGET __attribute__((always_inline)) inline __m128i laneEndingAt(__m128i before, __m128i block, size_t i) {
    const __m128i own = downFrom(i);
    const auto shifted = reinterpret_cast<__m128i>(reinterpret_cast<ByteLanes>(own) + 16);
    const __m128i other = _mm_or_si128(shifted, _mm_cmpgt_epi8(own, _mm_set1_epi8(-1)));
    return _mm_or_si128(_mm_shuffle_epi8(block, own), _mm_shuffle_epi8(before, other));
}

// The lane ending at position i of three consecutive blocks, with zeros
// ahead of the first. The blocks stay in registers: kept in an array on the
// stack, written and read back on every call, they held the hash table's
// lookups of absent keys at 0.52 to 0.56 of GHashTable's rate, as slow as
// with no vector path at all; in registers, 0.63 to 0.79 (paired rounds of
// 1M lookups on one table in one process).
PCRC_FOLD_TARGET __attribute__((always_inline)) inline __m128i laneOfThree(__m128i first, __m128i second, __m128i third, size_t i) {
    if (i < 16) return laneEndingAt(_mm_setzero_si128(), first, i);
    if (i < 32) return laneEndingAt(first, second, i - 16);
    return laneEndingAt(second, third, i - 32);
}

// Sets *reg to the register for a string of at most kShortString
// characters, as update(kPreset, s, strlen(s)) leaves it, and is false for
// a longer string, which it leaves to the other paths. The string is read
// in the aligned blocks it reaches into, a block only once the one before
// it has held no terminator: an aligned block that holds a byte of the
// string lies within that byte's page, and no block wholly past the string
// is read, which keeps memory checkers quiet. The bytes read outside the
// string are cleared before they count. Not instrumented by the address
// and thread sanitizers, which would count those bytes as read.
PCRC_FOLD_TARGET __attribute__((no_sanitize_address, no_sanitize_thread)) inline bool foldShortString(const char* s, uint32_t* reg) {
    const size_t offset = reinterpret_cast<uintptr_t>(s) % 16;
    const auto* aligned = reinterpret_cast<const __m128i*>(s - offset);
    const __m128i zero = _mm_setzero_si128();
    // The string's own lanes of the first block, j >= offset: those where
    // offset - 1 - j is negative.
    const __m128i ours = _mm_cmplt_epi8(downFrom(offset - 1), zero);
    const __m128i first = _mm_and_si128(_mm_load_si128(aligned), ours);
    // Bit j is set where byte j of a block is a terminator; in the first
    // block, only from the string's start on.
    const auto terminators = [](__m128i block) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
    };
    if (const unsigned t = terminators(first) & (0xFFFFu << offset); t != 0) {
        // One block: its bytes from the last character down, in one shuffle.
        const auto end = static_cast<size_t>(__builtin_ctz(t));
        *reg = reduceLane(_mm_shuffle_epi8(first, downFrom(end - 1))) ^ kPresetShare[end - offset];
        return true;
    }
    // Up to two more blocks, kept in registers; a string that goes on past
    // them is longer than 32 characters.
    const __m128i second = _mm_load_si128(aligned + 1);
    __m128i third = zero;
    size_t end = 0;  // the terminator's position, counted from aligned
    if (const unsigned t = terminators(second); t != 0) {
        end = 16 + static_cast<size_t>(__builtin_ctz(t));
    } else {
        third = _mm_load_si128(aligned + 2);
        const unsigned t3 = terminators(third);
        if (t3 == 0) return false;
        end = 32 + static_cast<size_t>(__builtin_ctz(t3));
    }
    const size_t n = end - offset;
    if (n > kShortString) return false;
    __m128i lane = laneOfThree(first, second, third, end - 1);
    if (n > 16) lane = _mm_xor_si128(fold(laneOfThree(first, second, third, end - 17), foldPair(kFold128)), lane);
    *reg = reduceLane(lane) ^ kPresetShare[n];
    return true;
}
#endif

// The length is kept at full width: a string longer than a 32-bit count is
// checked over all of its characters, not over a wrapped-around prefix.
inline uint32_t computeStringPlain(const char* string) {
    return update(kPreset, string, std::strlen(string));
}

#if PCRC_HAVE_FOLDING
// The way of running strings that this processor was found to support,
// chosen on the first string; defined with the entry points and private
// to the library.
using StringPath = uint32_t (*)(const char* string);
extern std::atomic<StringPath> stringPath;
#endif

inline uint32_t computeString(const char* string) {
    if (!string) return kPreset;
#if PCRC_HAVE_FOLDING
    return stringPath.load(std::memory_order_relaxed)(string);
#else
    return computeStringPlain(string);
#endif
}

}  // namespace pcrc

#endif
