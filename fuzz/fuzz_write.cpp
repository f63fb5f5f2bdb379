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

bool untouched(const GuardedBuffer& b) { return b.bytes() == std::string(b.size(), static_cast<char>(kFill)); }

void checkUnsigned(uint32_t value, uint32_t radix, uint32_t size) {
    GuardedBuffer buffer = filled(size);
    uint32_t length = size;
    const DUV_ReturnCode rc = lultostr(value, buffer.data(), &length, radix);
    if (radix < 2 || radix > 36) {
        FUZZ_CHECK(rc != DUV_SUCCESS);
        FUZZ_CHECK(untouched(buffer));
        return;
    }
    const std::string text = digitsOf(value, radix);
    FUZZ_CHECK(length == text.size());  // written back whatever the outcome
    if (text.size() < size) {
        FUZZ_CHECK(rc == DUV_SUCCESS);
        FUZZ_CHECK(buffer.str() == text);
        // Only the text and its terminator are written.
        FUZZ_CHECK(buffer.bytes().substr(text.size() + 1) ==
                   std::string(size - text.size() - 1, static_cast<char>(kFill)));
        uint32_t back = 0;
        FUZZ_CHECK(lstrtoui(buffer.data(), &back, static_cast<int32_t>(radix)) == DUV_SUCCESS);
        FUZZ_CHECK(back == value);
    } else {
        FUZZ_CHECK(rc == DUV_BUFFER_OVERFLOW);
        FUZZ_CHECK(untouched(buffer));
    }
}

void checkSigned(int32_t value, uint32_t radix, uint32_t size) {
    GuardedBuffer buffer = filled(size);
    uint32_t length = size;
    const DUV_ReturnCode rc = litostr(value, buffer.data(), &length, radix);
    if (radix < 2 || radix > 36) {
        FUZZ_CHECK(rc != DUV_SUCCESS);
        FUZZ_CHECK(untouched(buffer));
        return;
    }
    const std::string text = signedText(value, radix);
    if (text.size() < size) {
        FUZZ_CHECK(rc == DUV_SUCCESS);
        FUZZ_CHECK(length == size);  // unchanged on success
        FUZZ_CHECK(buffer.str() == text);
        FUZZ_CHECK(buffer.bytes().substr(text.size() + 1) ==
                   std::string(size - text.size() - 1, static_cast<char>(kFill)));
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
    } else {
        FUZZ_CHECK(rc == DUV_BUFFER_OVERFLOW);
        FUZZ_CHECK(length == text.size());
        FUZZ_CHECK(untouched(buffer));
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
