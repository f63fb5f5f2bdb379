/* SPDX-License-Identifier: MIT */
// The two ways lstrcasecmp walks its strings, kept apart so that the suite
// can hold the fast one against the plain one on every string it tries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LCHAR.h"
#include "LCHARClass.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <emmintrin.h>
#define DUV_HAVE_CASE_BLOCKS 1
#else
#define DUV_HAVE_CASE_BLOCKS 0
#endif

namespace duv {

// Position i is the first where the folded bytes differ, or the terminator
// of string1 where none did; the result is the difference of the folded
// bytes there.
inline int32_t caseDifferenceAt(const LCHAR* string1, const LCHAR* string2, size_t i) {
    return comparisonValue(string1[i]) - comparisonValue(string2[i]);
}

// The reference: one byte of each string at a time.
inline int32_t caseCompareBytewise(const LCHAR* string1, const LCHAR* string2) {
    size_t i = 0;
    while (comparisonValue(string1[i]) == comparisonValue(string2[i]) && string1[i] != '\0') ++i;
    return caseDifferenceAt(string1, string2, i);
}

#if DUV_HAVE_CASE_BLOCKS

constexpr size_t kCaseBlock = 16;

inline bool sameBlockOffset(const LCHAR* string1, const LCHAR* string2) {
    return ((reinterpret_cast<uintptr_t>(string1) ^ reinterpret_cast<uintptr_t>(string2)) & (kCaseBlock - 1)) == 0;
}

// a to z lowered by 32, every other byte as it is. Shifted (wrapping) so
// that 'a' lands on -128, a to z are the only bytes below -128 + 26, so one
// signed compare finds them; no byte from 0x80 on lands there.
constexpr unsigned char kLowerToBottom = 0x80 - 'a';
constexpr char kPastLowerZ = static_cast<char>(-0x80 + 26);
constexpr char kCaseBit = 0x20;

// The compiler's own byte vector, for the wrapping addition: the one
// intrinsic for it is refused by the static checks.
using ByteLanes = unsigned char __attribute__((vector_size(16)));

inline __m128i foldBlock(__m128i bytes) {
    const auto moved = reinterpret_cast<__m128i>(reinterpret_cast<ByteLanes>(bytes) + kLowerToBottom);
    const __m128i lower = _mm_cmplt_epi8(moved, _mm_set1_epi8(kPastLowerZ));
    return _mm_xor_si128(bytes, _mm_and_si128(lower, _mm_set1_epi8(kCaseBit)));
}

// Reads whole aligned blocks, of which only the bytes of the strings count:
// not instrumented by the address and thread sanitizers, which would count
// the others.
#define DUV_READS_WHOLE_BLOCKS __attribute__((no_sanitize_address, no_sanitize_thread))

// Bit j set where byte j of the blocks at x and y ends the comparison:
// string1's terminator, or folded bytes that differ.
DUV_READS_WHOLE_BLOCKS inline unsigned stopMask(const __m128i* x, const __m128i* y) {
    const __m128i bytes1 = _mm_load_si128(x);
    const __m128i bytes2 = _mm_load_si128(y);
    const __m128i same = _mm_cmpeq_epi8(foldBlock(bytes1), foldBlock(bytes2));
    const __m128i goOn = _mm_andnot_si128(_mm_cmpeq_epi8(bytes1, _mm_setzero_si128()), same);
    return ~static_cast<unsigned>(_mm_movemask_epi8(goOn)) & 0xFFFFu;
}

// For strings at the same offset within a 16-byte block, as two strings
// from malloc are: both are read in aligned blocks, sixteen bytes at a time.
// An aligned block that holds a byte of a string lies within that byte's
// page, so reading all of it is safe; the bytes outside the strings are read
// but never decide the result. A block is read only once the one before it
// has not ended the comparison, since only then do both strings reach into
// it: a block wholly past the end of either string is never read, which
// keeps memory checkers that follow heap blocks quiet.
// The one-compare fold measured ahead of the two-compare fold it replaced
// and far ahead of the byte loop; 32-byte AVX2 blocks, chosen at run time,
// were slower: the extra set-up on each call outweighed the fewer blocks
// (docs/performance.md, "The second round: writers, case-blind comparison,
// hash table").
DUV_READS_WHOLE_BLOCKS inline int32_t caseCompareAligned(const LCHAR* string1, const LCHAR* string2) {
    const size_t offset = reinterpret_cast<uintptr_t>(string1) & (kCaseBlock - 1);
    const auto* x = reinterpret_cast<const __m128i*>(string1 - offset);
    const auto* y = reinterpret_cast<const __m128i*>(string2 - offset);
    // The bytes ahead of the strings in the first block are masked out.
    unsigned stop = stopMask(x, y) & (0xFFFFu << offset);
    size_t base = 0;
    while (stop == 0) {
        base += kCaseBlock;
        stop = stopMask(++x, ++y);
    }
    return caseDifferenceAt(string1, string2, base + static_cast<size_t>(__builtin_ctz(stop)) - offset);
}

#endif

inline int32_t caseCompare(const LCHAR* string1, const LCHAR* string2) {
#if DUV_HAVE_CASE_BLOCKS
    if (sameBlockOffset(string1, string2)) return caseCompareAligned(string1, string2);
#endif
    return caseCompareBytewise(string1, string2);
}

}  // namespace duv
