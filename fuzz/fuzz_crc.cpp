// SPDX-License-Identifier: MIT
// The CRC: any split of the input through the update call equals the CRC
// of the whole, so do the pieces' own CRCs joined, and the whole equals a
// bit-by-bit reference.
//
// Input: one byte giving the number of pieces, then the data.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "crc_reference.h"
#include "fuzz_common.h"
#include "pcrc.h"

using duv_fuzz::GuardedBuffer;
using duv_test::bitwiseCrc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned pieces = data[0] % 8 + 1;
    GuardedBuffer buffer(size - 1);
    std::memcpy(buffer.data(), data + 1, size - 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.data());
    const uint32_t length = static_cast<uint32_t>(size - 1);

    const uint32_t whole = pcrcComputeData(bytes, length);
    FUZZ_CHECK(whole == bitwiseCrc(0xFFFFFFFFu, bytes, length));
    FUZZ_CHECK(pcrcUpdateData(0xFFFFFFFFu, bytes, length) == whole);

    // Cut points taken from the data itself, so every split shape occurs.
    std::vector<uint32_t> cuts = {0};
    for (unsigned i = 1; i < pieces; ++i) {
        const uint32_t at = length ? (bytes[(i * 7) % length] * 131u + i) % (length + 1) : 0;
        cuts.push_back(at < cuts.back() ? cuts.back() : at);
    }
    cuts.push_back(length);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        crc = pcrcUpdateData(crc, bytes + cuts[i], cuts[i + 1] - cuts[i]);
    }
    FUZZ_CHECK(crc == whole);

    // Each piece's CRC computed by itself and joined to those before it.
    uint32_t joined = 0xFFFFFFFFu;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const uint32_t piece = cuts[i + 1] - cuts[i];
        joined = pcrcCombine(joined, pcrcComputeData(bytes + cuts[i], piece), piece);
    }
    FUZZ_CHECK(joined == whole);
    FUZZ_CHECK(pcrcUpdateData(crc, nullptr, length) == crc);
    FUZZ_CHECK(pcrcComputeData(nullptr, length) == 0xFFFFFFFFu);

    // The string form stops at the first NUL.
    const std::string text(buffer.data(), strnlen(buffer.data(), length));
    GuardedBuffer string = GuardedBuffer::holding(text);
    FUZZ_CHECK(pcrcComputeString(string.data()) == bitwiseCrc(0xFFFFFFFFu, text.data(), text.size()));
    return 0;
}
