// SPDX-License-Identifier: MIT
#include "pendian.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

void reverseBytes(unsigned char* lo, unsigned char* hi) {
    for (; lo < hi; ++lo, --hi) std::swap(*lo, *hi);
}

}  // namespace

extern "C" {

void swap_byte_order(void* data, uint32_t itemCount, int32_t itemSize) {
    // A single byte has no order to turn; zero and negative sizes describe
    // no bytes at all, so nothing is read.
    if (itemCount == 0 || itemSize < 2) return;
    // Offsets are kept in size_t: count times size may exceed 32 bits.
    const size_t size = static_cast<size_t>(itemSize);
    auto* item = static_cast<unsigned char*>(data);
    for (uint32_t k = 0; k < itemCount; ++k, item += size) {
        reverseBytes(item, item + size - 1);
    }
}

}  // extern "C"
