/* SPDX-License-Identifier: MIT */
// The CRC's entry points inside the library: what pcrc.cpp exports and what
// the hash table hashes its keys with. Each goes straight to the path chosen
// for this processor on the first call.
#ifndef PCRC_CRC_ENTRY_H
#define PCRC_CRC_ENTRY_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "crc/core.h"
#include "crc/paths.h"

namespace pcrc {

// The chosen paths. Constant-initialised to a function that chooses, stores
// the choice and runs it, so nothing runs before main; atomic, so that
// threads racing through the first call each store the same choice without
// a data race.
extern std::atomic<UpdateFn> updatePath;
extern std::atomic<StringFn> stringPath;

// NULL and empty input mean the same thing for every entry point.
inline uint32_t update(uint32_t crc, const void* data, size_t length) {
    if (!data || length == 0) return crc;
    return updatePath.load(std::memory_order_relaxed)(crc, static_cast<const unsigned char*>(data), length);
}

inline uint32_t computeString(const char* string) {
    if (!string) return kPreset;
    return stringPath.load(std::memory_order_relaxed)(string);
}

}  // namespace pcrc

#endif
