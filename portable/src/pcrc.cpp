// SPDX-License-Identifier: MIT
#include "pcrc.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "pcrc_paths.h"

namespace pcrc {
namespace {

using UpdatePath = uint32_t (*)(uint32_t crc, const unsigned char* p, size_t n);

uint32_t updateFirstCall(uint32_t crc, const unsigned char* p, size_t n);

// The path for long inputs, chosen on the first such call from what the
// processor offers and kept from then on. Constant-initialised, so nothing
// runs before main; atomic, so that threads racing through the first call
// each store the same choice without a data race.
constinit std::atomic<UpdatePath> longInputPath{updateFirstCall};

UpdatePath choosePath() {
#if PCRC_HAVE_FOLDING
    if (haveWideFolding()) return updateFoldedWide;
    if (haveMidFolding()) return updateFoldedMid;
    if (haveFolding()) return updateFolded;
#endif
    return updateSliced;
}

uint32_t updateFirstCall(uint32_t crc, const unsigned char* p, size_t n) {
    const UpdatePath path = choosePath();
    longInputPath.store(path, std::memory_order_relaxed);
    return path(crc, p, n);
}

#if PCRC_HAVE_FOLDING
PCRC_FOLD_TARGET uint32_t computeStringFolded(const char* string) {
    uint32_t reg;
    return foldShortString(string, &reg) ? reg : computeStringPlain(string);
}

uint32_t stringFirstCall(const char* string) {
    const StringPath path = haveFolding() ? computeStringFolded : computeStringPlain;
    stringPath.store(path, std::memory_order_relaxed);
    return path(string);
}
#endif

}  // namespace

#if PCRC_HAVE_FOLDING
// Chosen as the long-input path is.
constinit std::atomic<StringPath> stringPath{stringFirstCall};
#endif

uint32_t updateLong(uint32_t crc, const unsigned char* p, size_t n) {
    return longInputPath.load(std::memory_order_relaxed)(crc, p, n);
}

}  // namespace pcrc

extern "C" {

uint32_t pcrcComputeData(const void* data, uint32_t length) {
    return pcrc::update(pcrc::kPreset, data, length);
}

uint32_t pcrcUpdateData(uint32_t crc, const void* data, uint32_t length) {
    return pcrc::update(crc, data, length);
}

uint32_t pcrcComputeString(const LCHAR* string) {
    return pcrc::computeString(string);
}

uint32_t pcrcCombine(uint32_t crcA, uint32_t crcB, uint64_t lengthB) {
    return pcrc::combine(crcA, crcB, lengthB);
}

}  // extern "C"
