/* SPDX-License-Identifier: MIT */
// The loops that run on every processor: the byte loop, which is the
// reference every other path is held to, and the slicing loop, the fastest
// without vector instructions. The vector paths hand their short tails to
// them.
#ifndef PCRC_CRC_PORTABLE_H
#define PCRC_CRC_PORTABLE_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "crc/core.h"
#include "crc/paths.h"

namespace pcrc {

// One table lookup per byte.
inline uint32_t updateBytewise(uint32_t crc, const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) crc = feedByte(crc, p[i]);
    return crc;
}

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
inline uint32_t updateSlicingBy16(uint32_t crc, const unsigned char* p, size_t n) {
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

// The entries every family's tables end with.
inline constexpr Path kSlicingBy16Path{"slicing-by-16", updateSlicingBy16, always, ""};
inline constexpr StringPath kStrlenBlocksPath{"strlen+blocks", computeStringStrlenBlocks, always, ""};

}  // namespace pcrc

#endif
