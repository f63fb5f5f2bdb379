// SPDX-License-Identifier: MIT
#include "pcrc.h"

#include <cstdint>

#include "crc/core.h"
#include "crc/entry.h"

extern "C" {

uint32_t pcrcComputeData(const void* data, uint32_t length) {
    return pcrc::update(pcrc::kPreset, data, length);
}

// With no final inversion, a returned CRC passes straight back in as crc for the next piece.
uint32_t pcrcUpdateData(uint32_t crc, const void* data, uint32_t length) {
    return pcrc::update(crc, data, length);
}

uint32_t pcrcComputeString(const LCHAR* string) {
    return pcrc::computeString(string);
}

// For an empty B, crcB is the preset and the shift is 1, so the presets cancel, leaving crcA.
uint32_t pcrcCombine(uint32_t crcA, uint32_t crcB, uint64_t lengthB) {
    return pcrc::combine(crcA, crcB, lengthB);
}

}  // extern "C"
