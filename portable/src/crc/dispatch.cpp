// SPDX-License-Identifier: MIT
// The choice of path, made on the first call from the family's table and
// kept from then on.
#include <atomic>
#include <cstring>

#include "crc/entry.h"
#include "crc/paths.h"

namespace pcrc {
namespace {

uint32_t updateFirstCall(uint32_t crc, const unsigned char* p, size_t n) {
    const UpdateFn chosen = choosePath(updatePaths()).run;
    updatePath.store(chosen, std::memory_order_relaxed);
    return chosen(crc, p, n);
}

uint32_t stringFirstCall(const char* string) {
    const StringFn chosen = choosePath(stringPaths()).run;
    stringPath.store(chosen, std::memory_order_relaxed);
    return chosen(string);
}

}  // namespace

constinit std::atomic<UpdateFn> updatePath{updateFirstCall};
constinit std::atomic<StringFn> stringPath{stringFirstCall};

// The length is kept at full width: a string longer than a 32-bit count is
// checked over all of its characters, not over a wrapped-around prefix.
uint32_t computeStringStrlenBlocks(const char* string) {
    return update(kPreset, string, std::strlen(string));
}

}  // namespace pcrc
