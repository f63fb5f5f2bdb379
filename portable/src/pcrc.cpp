#include "pcrc.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;
// The register before any byte; with no final inversion it is also the CRC
// of no bytes at all.
constexpr uint32_t kPreset = 0xFFFFFFFFu;

// Byte value i in the top of the register, shifted through the polynomial
// eight times, most significant bit first.
constexpr uint32_t tableEntry(uint32_t i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
        r = (r & 0x80000000u) ? (r << 1) ^ kPolynomial : r << 1;
    }
    return r;
}

constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = tableEntry(i);
    return table;
}

constexpr std::array<uint32_t, 256> crcTable = makeTable();

static_assert(crcTable[0] == 0x00000000u);
static_assert(crcTable[1] == 0x04C11DB7u);
static_assert(crcTable[2] == 0x09823B6Eu);
static_assert(crcTable[3] == 0x0D4326D9u);
static_assert(crcTable[255] == 0xB1F740B4u);

constexpr uint32_t feedByte(uint32_t r, unsigned char b) {
    return (r << 8) ^ crcTable[(r >> 24) ^ b];
}

// The reference path: one table lookup per byte. Any faster path must give
// the same register, and may hand its short tails to this one.
uint32_t updateBytewise(uint32_t crc, const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) crc = feedByte(crc, p[i]);
    return crc;
}

// Every entry point funnels through here, so NULL and empty input mean the
// same thing for all three.
uint32_t update(uint32_t crc, const void* data, size_t length) {
    if (!data || length == 0) return crc;
    return updateBytewise(crc, static_cast<const unsigned char*>(data), length);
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
