// SPDX-License-Identifier: MIT
// The number writers: their text against a digit model, the round trip
// through the parsers in every radix, and the caller's buffer honoured to
// the byte.
//
// Input: four bytes of value, one byte of radix (0 to 39, so that invalid
// radices occur) and one byte of buffer size (0 to 40).
#include <cstdint>
#include <cstring>
#include <string>

#include "LCHAR.h"
#include "fuzz_common.h"

using duv_fuzz::GuardedBuffer;
using duv_fuzz::Input;

namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string digitsOf(uint32_t value, uint32_t radix) {
    std::string s;
    do {
        s.insert(s.begin(), kDigits[value % radix]);
        value /= radix;
    } while (value != 0);
    return s;
}

std::string signedText(int32_t value, uint32_t radix) {
    if (radix == 10 && value < 0) return "-" + digitsOf(0u - static_cast<uint32_t>(value), 10);
    return digitsOf(static_cast<uint32_t>(value), radix);
}

constexpr unsigned char kFill = 0x5A;

GuardedBuffer filled(uint32_t size) {
    GuardedBuffer b(size);
    std::memset(b.data(), kFill, size);
    return b;
}

bool untouched(const GuardedBuffer& b) {
    return b.bytes() == std::string(b.size(), static_cast<char>(kFill));
}

// A radix outside 2 to 36 is refused with nothing written. True if refused.
bool refusesRadix(DUV_ReturnCode rc, const GuardedBuffer& buffer, uint32_t radix) {
    if (radix >= 2 && radix <= 36) return false;
    FUZZ_CHECK(rc != DUV_SUCCESS);
    FUZZ_CHECK(untouched(buffer));
    return true;
}

// What both writers do with the buffer: a text that fits is written with
// its terminator and nothing past them; one that does not is refused and
// the buffer left alone. True if the text was written.
bool writesOrRefuses(DUV_ReturnCode rc, const GuardedBuffer& buffer, const std::string& text) {
    if (text.size() >= buffer.size()) {
        FUZZ_CHECK(rc == DUV_BUFFER_OVERFLOW);
        FUZZ_CHECK(untouched(buffer));
        return false;
    }
    FUZZ_CHECK(rc == DUV_SUCCESS);
    FUZZ_CHECK(buffer.str() == text);
    FUZZ_CHECK(buffer.bytes().substr(text.size() + 1) ==
               std::string(buffer.size() - text.size() - 1, static_cast<char>(kFill)));
    return true;
}

void checkUnsigned(uint32_t value, uint32_t radix, uint32_t size) {
    GuardedBuffer buffer = filled(size);
    uint32_t length = size;
    const DUV_ReturnCode rc = lultostr(value, buffer.data(), &length, radix);
    if (refusesRadix(rc, buffer, radix)) return;
    const std::string text = digitsOf(value, radix);
    FUZZ_CHECK(length == text.size());  // written back whatever the outcome
    if (!writesOrRefuses(rc, buffer, text)) return;
    uint32_t back = 0;
    FUZZ_CHECK(lstrtoui(buffer.data(), &back, static_cast<int32_t>(radix)) == DUV_SUCCESS);
    FUZZ_CHECK(back == value);
}

void checkSigned(int32_t value, uint32_t radix, uint32_t size) {
    GuardedBuffer buffer = filled(size);
    uint32_t length = size;
    const DUV_ReturnCode rc = litostr(value, buffer.data(), &length, radix);
    if (refusesRadix(rc, buffer, radix)) return;
    const std::string text = signedText(value, radix);
    // Unchanged on success, the length needed on overflow.
    FUZZ_CHECK(length == (text.size() < size ? size : text.size()));
    if (!writesOrRefuses(rc, buffer, text)) return;
    if (radix == 10 || value >= 0) {
        int32_t back = 0;
        FUZZ_CHECK(lstrtoi(buffer.data(), &back, static_cast<int32_t>(radix)) == DUV_SUCCESS);
        FUZZ_CHECK(back == value);
    }
    if (radix != 10 || value >= 0) {
        uint32_t pattern = 0;
        FUZZ_CHECK(lstrtoui(buffer.data(), &pattern, static_cast<int32_t>(radix)) == DUV_SUCCESS);
        FUZZ_CHECK(pattern == static_cast<uint32_t>(value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const uint32_t value = in.u32();
    const uint32_t radix = in.byte() % 40;
    const uint32_t bufferSize = in.byte() % 41;
    checkUnsigned(value, radix, bufferSize);
    checkSigned(static_cast<int32_t>(value), radix, bufferSize);
    // Every radix, with a buffer that always fits, for the same value.
    for (uint32_t r = 2; r <= 36; ++r) {
        checkUnsigned(value, r, 33);
        checkSigned(static_cast<int32_t>(value), r, 33);
    }
    return 0;
}
