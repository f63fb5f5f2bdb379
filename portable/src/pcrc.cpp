#include "pcrc.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pcrc_paths.h"

namespace {

// The register before any byte; with no final inversion it is also the CRC
// of no bytes at all.
constexpr uint32_t kPreset = 0xFFFFFFFFu;

using UpdatePath = uint32_t (*)(uint32_t crc, const unsigned char* p, size_t n);

uint32_t updateFirstCall(uint32_t crc, const unsigned char* p, size_t n);

// The path for long inputs, chosen on the first such call from what the
// processor offers and kept from then on. Constant-initialised, so nothing
// runs before main; atomic, so that threads racing through the first call
// each store the same choice without a data race.
constinit std::atomic<UpdatePath> longInputPath{updateFirstCall};

UpdatePath choosePath() {
#if PCRC_HAVE_FOLDING
    if (pcrc::haveWideFolding()) return pcrc::updateFoldedWide;
    if (pcrc::haveFolding()) return pcrc::updateFolded;
#endif
    return pcrc::updateSliced;
}

uint32_t updateFirstCall(uint32_t crc, const unsigned char* p, size_t n) {
    const UpdatePath path = choosePath();
    longInputPath.store(path, std::memory_order_relaxed);
    return path(crc, p, n);
}

#if PCRC_HAVE_FOLDING
constexpr size_t kLongInput = pcrc::kFoldMinimum;
#else
constexpr size_t kLongInput = SIZE_MAX;
#endif

// Every entry point funnels through here, so NULL and empty input mean the
// same thing for all three. Short inputs, hash keys among them, skip the
// indirect call.
uint32_t update(uint32_t crc, const void* data, size_t length) {
    if (!data || length == 0) return crc;
    const auto* p = static_cast<const unsigned char*>(data);
    if (length < kLongInput) return pcrc::updateSliced(crc, p, length);
    return longInputPath.load(std::memory_order_relaxed)(crc, p, length);
}

}  // namespace

uint32_t pcrcComputeData(const void* data, uint32_t length) {
    return update(kPreset, data, length);
}

uint32_t pcrcUpdateData(uint32_t crc, const void* data, uint32_t length) {
    return update(crc, data, length);
}

// The length is kept at full width: a string longer than a 32-bit count is
// checked over all of its characters, not over a wrapped-around prefix.
uint32_t pcrcComputeString(const LCHAR* string) {
    if (!string) return kPreset;
    return update(kPreset, string, std::strlen(string));
}
