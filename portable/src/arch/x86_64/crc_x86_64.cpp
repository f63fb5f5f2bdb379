// SPDX-License-Identifier: MIT
// The CRC on x86-64: folding by carry-less multiplication on 128-bit,
// 256-bit and 512-bit registers, and short strings found and reduced in
// vector registers. Each kernel is compiled for the instructions it needs
// by a target attribute, so the build stays portable; the table at the end
// says which of them this processor has, and which it prefers, from one
// reading of its features.
#include <cpuid.h>
#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crc/core.h"
#include "crc/paths.h"
#include "crc/portable.h"

namespace pcrc {
namespace {

// ---- What this processor has -------------------------------------------------

struct Features {
    bool fold128 : 1;  // PCLMULQDQ, and SSSE3 for the byte reversal
    bool fold256 : 1;  // VPCLMULQDQ and AVX2, with the system saving 256-bit state
    bool fold512 : 1;  // VPCLMULQDQ, AVX-512 F and BW, with the 512-bit and mask state
    bool gfni : 1;     // and GFNI, for the bit order of each byte
    bool intel : 1;    // made by Intel: see Bits
};

Features readFeatures() {
    constexpr unsigned kOsXsave = 1u << 27;            // leaf 1, ecx
    constexpr unsigned kAvx = 1u << 28;                // leaf 1, ecx
    constexpr unsigned kAvx2 = 1u << 5;                // leaf 7, ebx
    constexpr unsigned kAvx512F = 1u << 16;            // leaf 7, ebx
    constexpr unsigned kAvx512BW = 1u << 30;           // leaf 7, ebx
    constexpr unsigned kVpclmulqdq = 1u << 10;         // leaf 7, ecx
    constexpr unsigned kGfni = 1u << 8;                // leaf 7, ecx
    constexpr unsigned kYmmState = 0x2u | 0x4u;        // XCR0
    constexpr unsigned kZmmState = kYmmState | 0xE0u;  // XCR0
    Features f{};
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return f;
    f.intel = ebx == 0x756E6547u && edx == 0x49656E69u && ecx == 0x6C65746Eu;  // "GenuineIntel"
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return f;
    f.fold128 = (ecx & bit_PCLMUL) && (ecx & bit_SSSE3);
    if (!f.fold128 || (ecx & (kOsXsave | kAvx)) != (kOsXsave | kAvx)) return f;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) || !(ecx & kVpclmulqdq)) return f;
    f.fold256 = (ebx & kAvx2) && (xcr0 & kYmmState) == kYmmState;
    f.fold512 = (ebx & (kAvx512F | kAvx512BW)) == (kAvx512F | kAvx512BW) && (xcr0 & kZmmState) == kZmmState;
    f.gfni = f.fold512 && (ecx & kGfni);
    return f;
}

Features features() {
    return readOnce<Features, readFeatures>();
}

// ---- Folding four lanes of 128 bits ------------------------------------------

// Four 16-byte lanes are folded at once, so that the multiplications of one
// block do not wait on those of the block before it. Shorter inputs do not
// repay the set-up and the final reduction.
constexpr size_t kFoldLanes = 4;
constexpr size_t kFoldBlock = 16 * kFoldLanes;
constexpr size_t kFoldMinimum = kFoldBlock;

#define PCRC_FOLD_TARGET __attribute__((target("pclmul,ssse3")))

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

PCRC_FOLD_TARGET inline uint32_t updateFolding128(uint32_t crc, const unsigned char* p, size_t n) {
    if (n < kFoldMinimum) return updateSlicingBy16(crc, p, n);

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

// ---- Folding, two lanes to a 256-bit register ------------------------------

// A processor with VPCLMULQDQ and AVX2 but without AVX-512 multiplies two
// lane pairs in one instruction: four registers carry 128 bytes per step.
// Then every lane left, in the registers and in the input, is carried
// straight to the end of the whole lanes and reduced to 96 bits in one pass
// of independent products, rather than folded onto one lane and down in a
// chain as above; that pass is what makes short inputs fast. Four
// registers, not eight: eight were no faster from 1 KiB up and slower below
// (docs/performance.md, "What changed where measurement showed the time").
constexpr size_t kMidRegisters = 4;
constexpr size_t kMidBlock = 32 * kMidRegisters;
// The one-pass reduction meets lanes up to this far from the end: those of
// an input that the 512-bit path carries to the end whole, below its break
// even, or of its registers and the fewer than 32 lanes after them.
constexpr size_t kToEndDistances = 256;
inline constexpr auto toEndTable = makeToEndTable<kToEndDistances>();

#define PCRC_MID_TARGET __attribute__((target("pclmul,ssse3,avx2,vpclmulqdq")))

PCRC_MID_TARGET inline __m256i midPair(FoldPair pair) {
    const auto h = static_cast<long long>(pair.high), l = static_cast<long long>(pair.low);
    return _mm256_set_epi64x(h, l, h, l);
}

PCRC_MID_TARGET inline __m256i loadMid(const unsigned char* p) {
    // Byte i of each lane takes byte 15 - i, as in loadLane.
    const __m256i reverse =
        _mm256_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F, 0x0001020304050607, 0x08090A0B0C0D0E0F);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), reverse);
}

PCRC_MID_TARGET inline __m256i foldMid(__m256i x, __m256i pair) {
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(x, pair, 0x11), _mm256_clmulepi64_epi128(x, pair, 0x00));
}

// Lanes j (low half) and j - 1 (high half) carried to the end.
PCRC_MID_TARGET inline __m256i toEndMid(__m256i x, size_t j) {
    return foldMid(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&toEndTable[kToEndDistances - 1 - j])));
}

// The register left by v, of fewer than 96 bits: v mod P, by Barrett with
// T = floor(v / x^32). The quotient Q = floor(T * floor(x^96 / P) / x^64)
// is exact, and is T + floor(T * M / x^64) with M the quotient less its x^64
// term; the remainder's low 32 bits are v's less those of Q * P, where P's
// x^32 term adds none. Q's two terms are added before they are multiplied
// by P: one product fewer on the port every fold waits for.
PCRC_MID_TARGET inline uint32_t reduce96(__m128i v) {
    const __m128i mu = _mm_cvtsi64_si128(static_cast<long long>(kBarrett96));
    const __m128i poly = _mm_cvtsi64_si128(static_cast<long long>(kPolynomial));
    const __m128i t = _mm_srli_si128(v, 4);
    const __m128i q = _mm_xor_si128(t, _mm_srli_si128(_mm_clmulepi64_si128(t, mu, 0x00), 8));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_xor_si128(v, _mm_clmulepi64_si128(q, poly, 0x00))));
}

// The one pass that ends both folding paths: sum0 and sum1 hold lanes
// already carried to the end; the lanes whole lanes at p and the tail bytes
// after them are the rest of the message. Two sums, so that the pass is not
// one chain of XORs.
PCRC_MID_TARGET inline uint32_t finishToEnd(__m256i sum0, __m256i sum1, const unsigned char* p, size_t lanes,
                                            size_t tail) {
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
    return tail ? updateSlicingBy16(reg, p, tail) : reg;
}

PCRC_MID_TARGET uint32_t updateFolding256(uint32_t crc, const unsigned char* p, size_t n) {
    if (n < 32) return updateSlicingBy16(crc, p, n);

    // Started from crc, the register acts as if crc were XORed into the
    // first four bytes (the top of the first lane) and run from zero.
    const __m256i seed = _mm256_set_epi32(0, 0, 0, 0, static_cast<int>(crc), 0, 0, 0);
    size_t lanes = n / 16;
    if (lanes < 2 * kMidRegisters) {
        const __m256i first = toEndMid(_mm256_xor_si256(loadMid(p), seed), lanes - 1);
        return finishToEnd(first, _mm256_setzero_si256(), p + 32, lanes - 2, n % 16);
    }
    __m256i reg[kMidRegisters];
    for (size_t i = 0; i < kMidRegisters; ++i) reg[i] = loadMid(p + 32 * i);
    reg[0] = _mm256_xor_si256(reg[0], seed);
    p += kMidBlock;
    lanes -= 2 * kMidRegisters;
    const __m256i byBlock = midPair(foldBy(8 * kMidBlock));
    for (; lanes >= 2 * kMidRegisters; p += kMidBlock, lanes -= 2 * kMidRegisters) {
        for (size_t i = 0; i < kMidRegisters; ++i)
            reg[i] = _mm256_xor_si256(foldMid(reg[i], byBlock), loadMid(p + 32 * i));
    }
    const size_t last = lanes + 2 * kMidRegisters - 1;
    const __m256i sum0 = _mm256_xor_si256(toEndMid(reg[0], last), toEndMid(reg[2], last - 4));
    const __m256i sum1 = _mm256_xor_si256(toEndMid(reg[1], last - 2), toEndMid(reg[3], last - 6));
    return finishToEnd(sum0, sum1, p, lanes, n % 16);
}

// ---- Folding, four lanes to a 512-bit register -------------------------------

// Eight registers of four lanes each carry 512 bytes per step; the lanes
// of one register are consecutive 16-byte pieces, so the whole register
// moves by one distance. The registers' lanes and the rest of the input
// are then carried straight to the end, four lanes to a register, and the
// last few lanes and bytes end as in the 256-bit path. An input shorter
// than kWideBreakEven has every lane carried to the end at once, which
// measures quicker than the main loop there and than the 256-bit path from
// the order's shortest up; below that the 256-bit path takes it whole.
// docs/performance.md, "The third round's CRC run", has the measures.
constexpr size_t kWideRegisters = 8;
constexpr size_t kWideBlock = 64 * kWideRegisters;
constexpr size_t kWideBreakEven = 4097;
static_assert(kWideBreakEven >= kWideBlock && (kWideBreakEven - 1) / 16 <= kToEndDistances &&
              4 * kWideRegisters + 31 < kToEndDistances);

#define PCRC_WIDE_TARGET __attribute__((target("pclmul,ssse3,avx2,avx512f,avx512bw,vpclmulqdq")))

// The same 128-bit pattern in every lane. Spelt out rather than broadcast:
// GCC 12 warns about the undefined start value inside the broadcast and
// extract intrinsics.
PCRC_WIDE_TARGET inline __m512i everyLane(uint64_t high, uint64_t low) {
    const auto h = static_cast<long long>(high), l = static_cast<long long>(low);
    return _mm512_set_epi64(h, l, h, l, h, l, h, l);
}

// The halves of a register, by the compilers' own vector shuffle: the cast
// and extract intrinsics draw GCC 12's warning (see everyLane), and a trip
// through memory costs more than the rest of a short input.
PCRC_WIDE_TARGET inline __m256i lowHalf(__m512i x) {
    return __builtin_shufflevector(x, x, 0, 1, 2, 3);
}
PCRC_WIDE_TARGET inline __m256i highHalf(__m512i x) {
    return __builtin_shufflevector(x, x, 4, 5, 6, 7);
}

PCRC_WIDE_TARGET inline __m512i reverseLanes(__m512i x) {
    // Byte i of each lane takes byte 15 - i, as in loadLane.
    return _mm512_shuffle_epi8(x, everyLane(0x0001020304050607u, 0x08090A0B0C0D0E0Fu));
}

// The bits of every byte in reverse order, by GFNI's affine step with the
// matrix that takes bit i to bit 7 - i. Written in assembly so that the
// path is compiled for the same instructions whichever order it uses, and
// no GFNI instruction reaches the processors without it.
PCRC_WIDE_TARGET inline __m512i mirrorBytes(__m512i x) {
    const __m512i matrix = everyLane(0x8040201008040201u, 0x8040201008040201u);
    __asm__("vgf2p8affineqb $0, %1, %0, %0" : "+v"(x) : "v"(matrix));
    return x;
}

constexpr uint64_t mirror64(uint64_t v) {
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i) r |= ((v >> i) & 1) << (63 - i);
    return r;
}

// x^-1 mod P, which exists since P's constant term is 1: x * (P - 1) / x
// is P - 1, which is 1.
inline constexpr auto kXInverse = static_cast<uint32_t>((kFullPolynomial ^ 1) >> 1);
static_assert(multiplyModP(kXInverse, 2) == 1);

// The multipliers of a lane for the lane with all its 128 bits mirrored.
// The carry-less product of two mirrored 64-bit words is the mirror of
// their product one bit further down, so each multiplier is taken one
// power of x lower; and the mirrored lane holds its high terms in its low
// word, so the two swap.
constexpr LaneMultipliers mirrored(LaneMultipliers m) {
    return {mirror64(multiplyModP(static_cast<uint32_t>(m.high), kXInverse)),
            mirror64(multiplyModP(static_cast<uint32_t>(m.low), kXInverse))};
}

inline constexpr auto mirroredToEndTable = [] {
    std::array<LaneMultipliers, kToEndDistances> table{};
    for (size_t i = 0; i != table.size(); ++i) table[i] = mirrored(toEndTable[i]);
    return table;
}();

// Two ways to put the loaded lanes in the order the folds need; the path
// is the same otherwise. Bytes reverses each lane's bytes, so that its
// first byte holds its highest terms. Bits reverses the bits of each byte
// instead, which leaves every lane mirrored whole, and takes the
// multipliers mirrored to match; the sum is put back in the bytes' order
// once, before the last lanes. On Intel's processors the byte shuffle and
// both products of a fold issue on one port, which every loop of the path
// waits on; GFNI's step issues on another, so the loops run at the
// products' pace there. On AMD's the multiplier is the limit either way,
// and the mirror's two extra steps made inputs up to 4 KiB slower, so the
// table prefers Bits on Intel's alone (docs/performance.md, "The fourth
// round: the CRC on either vendor").
struct Bytes {
    static constexpr size_t shortest = 64;
    static constexpr size_t onePassFrom = shortest;
    static constexpr const LaneMultipliers* toEnd = toEndTable.data();
    static constexpr LaneMultipliers block = {foldBy(8 * kWideBlock).low, foldBy(8 * kWideBlock).high};
    PCRC_WIDE_TARGET static __m512i arrange(__m512i x) { return reverseLanes(x); }
    PCRC_WIDE_TARGET static __m512i restore(__m512i x) { return x; }
};

struct Bits {
    // On Intel's processors the 256-bit path measured faster at 64 bytes;
    // and the mirror adds two steps to the end of every input, which the
    // model puts ahead of the one pass's savings only from 1 KiB: below,
    // the one pass runs in the bytes' order.
    static constexpr size_t shortest = 128;
    static constexpr size_t onePassFrom = 1024;
    static constexpr const LaneMultipliers* toEnd = mirroredToEndTable.data();
    static constexpr LaneMultipliers block = mirrored(Bytes::block);
    PCRC_WIDE_TARGET static __m512i arrange(__m512i x) { return mirrorBytes(x); }
    PCRC_WIDE_TARGET static __m512i restore(__m512i x) { return reverseLanes(mirrorBytes(x)); }
};

// Lanes j to j - 3, low to high, carried to the end and added to sum.
template <class Order>
PCRC_WIDE_TARGET inline __m512i addToEndWide(__m512i sum, __m512i x, size_t j) {
    const __m512i pair = _mm512_loadu_si512(&Order::toEnd[kToEndDistances - 1 - j]);
    return _mm512_ternarylogic_epi64(sum,
                                     _mm512_clmulepi64_epi128(x, pair, 0x11),
                                     _mm512_clmulepi64_epi128(x, pair, 0x00),
                                     0x96);
}

// x^(64 - 8k) mod P for k below 64. The register r that k zero bytes take
// to crc is crc * x^(-8k); in the top 32 bits of a lane it counts as
// r * x^96, which is crc times this constant times x^32: one product, left
// unreduced and moved up by 32 bits, in place of a product and a
// reduction.
inline constexpr auto kSeedBehindZeros = [] {
    std::array<uint32_t, 64> seeds{};
    uint32_t r = xPowMod(64);
    for (auto& seed : seeds) {
        seed = r;
        for (int bit = 0; bit < 8; ++bit) r = multiplyModP(r, kXInverse);
    }
    return seeds;
}();

// A lane's value as the bytes that, XORed into the first 16 bytes of the
// input, add it once they are arranged: its bytes reversed, whichever the
// order, since each order's arrangement undoes that reversal.
PCRC_WIDE_TARGET inline __m512i asMessageBytes(__m128i lane) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm512_zextsi128_si512(_mm_shuffle_epi8(lane, reverse));
}

// The end of both ways through the 512-bit path: sum0 and sum1 hold lanes
// already carried to the end; the whole lanes at p, four to a register,
// and then the tail go as the 256-bit path ends.
template <class Order>
PCRC_WIDE_TARGET inline uint32_t finishWide(__m512i sum0, __m512i sum1, const unsigned char* p, size_t lanes,
                                            size_t tail) {
    __m512i sum = _mm512_xor_si512(sum0, sum1);
    for (; lanes >= 4; p += 64, lanes -= 4) {
        sum = addToEndWide<Order>(sum, Order::arrange(_mm512_loadu_si512(p)), lanes - 1);
    }
    sum = Order::restore(sum);
    return finishToEnd(lowHalf(sum), highHalf(sum), p, lanes, tail);
}

// An input of fewer than kWideBreakEven bytes in one pass: every whole lane
// carried straight to the end, four to a register.
template <class Order>
PCRC_WIDE_TARGET uint32_t updateWideOnePass(uint32_t crc, const unsigned char* p, size_t n) {
    const size_t lanes = n / 16;
    // The first four bytes are the top of the lowest lane.
    const __m512i seed = _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(__builtin_bswap32(crc))));
    const __m512i zero = _mm512_setzero_si512();
    const __m512i head = Order::arrange(_mm512_xor_si512(_mm512_loadu_si512(p), seed));
    const __m512i first = addToEndWide<Order>(zero, head, lanes - 1);
    return finishWide<Order>(first, zero, p + 64, lanes - 4, n % 16);
}

template <class Order>
PCRC_WIDE_TARGET uint32_t updateFolding512Ordered(uint32_t crc, const unsigned char* p, size_t n) {
    if (n < Order::shortest) return updateFolding256(crc, p, n);
    if (n < Order::onePassFrom) return updateWideOnePass<Bytes>(crc, p, n);
    if (n < kWideBreakEven) return updateWideOnePass<Order>(crc, p, n);

    // Every load starts on a 64-byte boundary, the first at or before p.
    // The bytes before p, masked off, read as zeros, and run through the
    // register from where it starts, which is set so that they take it to
    // crc.
    const size_t skip = reinterpret_cast<uintptr_t>(p) % 64;
    const unsigned char* a = p - skip;
    size_t left = n + skip;
    // The register that those zeros take to crc starts the first lane.
    const __m128i behind = _mm_cvtsi32_si128(static_cast<int>(kSeedBehindZeros[skip]));
    const __m128i start = _mm_cvtsi32_si128(static_cast<int>(crc));
    const __m128i seed = _mm_slli_si128(_mm_clmulepi64_si128(start, behind, 0x00), 4);
    __m512i reg[kWideRegisters];
    reg[0] = Order::arrange(_mm512_xor_si512(_mm512_maskz_loadu_epi8(~uint64_t{0} << skip, a), asMessageBytes(seed)));
    for (size_t i = 1; i < kWideRegisters; ++i) reg[i] = Order::arrange(_mm512_load_si512(a + 64 * i));
    a += kWideBlock;
    left -= kWideBlock;

    const __m512i byBlock = everyLane(Order::block.high, Order::block.low);
    for (; left >= kWideBlock; a += kWideBlock, left -= kWideBlock) {
        for (size_t i = 0; i < kWideRegisters; ++i) {
            // Both products and the new lanes in one three-way XOR.
            reg[i] = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(reg[i], byBlock, 0x11),
                                               _mm512_clmulepi64_epi128(reg[i], byBlock, 0x00),
                                               Order::arrange(_mm512_load_si512(a + 64 * i)),
                                               0x96);
        }
    }

    // Lane i of the last block stands 15 - i lanes before the last whole
    // lane of the registers, and lanes more before the input's.
    const size_t lanes = left / 16, last = lanes + 4 * kWideRegisters - 1;
    __m512i sum0 = _mm512_setzero_si512(), sum1 = sum0;
    for (size_t i = 0; i < kWideRegisters; i += 2) {
        sum0 = addToEndWide<Order>(sum0, reg[i], last - 4 * i);
        sum1 = addToEndWide<Order>(sum1, reg[i + 1], last - 4 * (i + 1));
    }
    return finishWide<Order>(sum0, sum1, a, lanes, left % 16);
}

// ---- Strings of up to 32 characters -----------------------------------------

// Hash-table keys are short strings. Finding the length first and then
// slicing costs a call and about a hundred instructions for a key of 15
// characters; here the characters are found and put in order in vector
// registers and reduced by multiplication. Called in a loop by itself the
// hash gains little (bench "CrcString"), but a lookup of a million keys,
// which waits on memory, overlaps the more lookups the less each does
// before its loads (docs/performance.md, "The second round: writers,
// case-blind comparison, hash table").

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
// stack, written and read back on every call, they made the hash table's
// lookups of absent keys as slow as with no vector path at all
// (docs/performance.md, "The second round: writers, case-blind comparison,
// hash table").
PCRC_FOLD_TARGET __attribute__((always_inline)) inline __m128i laneOfThree(__m128i first, __m128i second, __m128i third,
                                                                           size_t i) {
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
PCRC_FOLD_TARGET __attribute__((no_sanitize_address, no_sanitize_thread)) inline bool foldShortString(const char* s,
                                                                                                      uint32_t* reg) {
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

PCRC_FOLD_TARGET uint32_t computeStringFolding128(const char* string) {
    uint32_t reg;
    return foldShortString(string, &reg) ? reg : computeStringStrlenBlocks(string);
}

// ---- The table ---------------------------------------------------------------

bool has128() {
    return features().fold128;
}
bool has256() {
    return features().fold256;
}
bool has512() {
    return features().fold512;
}
bool has512Gfni() {
    return features().gfni;
}
bool isIntel() {
    return features().intel;
}

// The two 512-bit rows are one kernel in the two lane orders.
constexpr UpdateFn updateFolding512 = updateFolding512Ordered<Bytes>;
constexpr UpdateFn updateFolding512Gfni = updateFolding512Ordered<Bits>;

constexpr Path kPaths[] = {
    {"folding-512-gfni", updateFolding512Gfni, has512Gfni, "VPCLMULQDQ and GFNI with AVX-512 F and BW", isIntel},
    {"folding-512", updateFolding512, has512, "VPCLMULQDQ with AVX-512 F and BW"},
    {"folding-256", updateFolding256, has256, "VPCLMULQDQ with AVX2"},
    {"folding-128", updateFolding128, has128, "PCLMULQDQ with SSSE3"},
    kSlicingBy16Path,
};

constexpr StringPath kStringPaths[] = {
    {"folding-128", computeStringFolding128, has128, "PCLMULQDQ with SSSE3"},
    kStrlenBlocksPath,
};

}  // namespace

constinit const Family family{kPaths, kStringPaths};

}  // namespace pcrc
