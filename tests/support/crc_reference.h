/* SPDX-License-Identifier: MIT */
// The CRC from the polynomial alone, eight shifts a byte and no table: an
// independent check of every path, for the tests and the fuzz target alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace duv_test {

// CRC-32/MPEG-2 continued from crc (the preset 0xFFFFFFFF, or a running
// value): unreflected, with no final inversion.
inline uint32_t bitwiseCrc(uint32_t crc, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

}  // namespace duv_test
