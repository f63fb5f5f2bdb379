// SPDX-License-Identifier: MIT
// String editing against a simple model, every buffer fenced by guard
// bytes.
//
// Input: one byte choosing the operation, then its arguments.
#include <cstdint>
#include <cstring>
#include <string>

#include "LCHAR.h"
#include "fuzz_common.h"

using duv_fuzz::GuardedBuffer;
using duv_fuzz::Input;
using duv_fuzz::isSpace;

namespace {

// Keeps the terminator as a counted byte, so that the result has the same length as the bytes() of
// a buffer made by holding().
std::string withTerminator(const std::string& s) {
    return std::string(s.c_str(), s.size() + 1);
}

// For "  a b " first becomes 2 and last 5, which keeps "a b". The bound last > first ends the
// second scan on an all-blank text, where nothing is kept. Bytes after the new terminator are not
// compared.
void checkTrim(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && isSpace(text[first])) ++first;
    size_t last = text.size();
    while (last > first && isSpace(text[last - 1])) --last;
    const std::string kept = text.substr(first, last - first);

    GuardedBuffer buffer = GuardedBuffer::holding(text);
    FUZZ_CHECK(lstrtrim(buffer.data()) == DUV_SUCCESS);
    FUZZ_CHECK(buffer.str() == kept);
}

// The cast makes bytes from 0x80 up negative whether or not char is signed: 0xE9 becomes -23 and
// so sorts before the terminator.
int32_t comparisonValue(char c) {
    return static_cast<int8_t>(duv_fuzz::asciiUpper(c));
}

// Gives the exact difference of the first unequal pair, not just its sign: "a" against "ab" gives
// 0 - 'B' = -66. The loop ends at the shorter string at the latest, because its terminator differs
// from any other byte.
int32_t modelCompare(const std::string& a, const std::string& b) {
    for (size_t i = 0;; ++i) {
        const int32_t x = comparisonValue(a.c_str()[i]);
        const int32_t y = comparisonValue(b.c_str()[i]);
        if (x != y) return x - y;
        if (a.c_str()[i] == '\0') return 0;
    }
}

void checkCaseCompare(const std::string& a, const std::string& b) {
    GuardedBuffer x = GuardedBuffer::holding(a);
    GuardedBuffer y = GuardedBuffer::holding(b);
    // Real differences lie within -255 to 255, so 99999 surviving the call shows that no result
    // was written.
    int32_t forward = 99999;
    int32_t backward = 99999;
    FUZZ_CHECK(lstrcasecmp(x.data(), y.data(), &forward) == DUV_SUCCESS);
    FUZZ_CHECK(lstrcasecmp(y.data(), x.data(), &backward) == DUV_SUCCESS);
    FUZZ_CHECK(forward == modelCompare(a, b));
    FUZZ_CHECK(backward == -forward);
    FUZZ_CHECK(x.str() == a && y.str() == b);
}

// Only ASCII letters may change; bytes from 0x80 up must come through as they were. The calls edit
// in place, so each gets its own buffer.
void checkCaseMapping(const std::string& text) {
    std::string upper = text;
    std::string lower = text;
    for (char& c : upper) c = duv_fuzz::asciiUpper(c);
    for (char& c : lower) c = duv_fuzz::asciiLower(c);
    GuardedBuffer u = GuardedBuffer::holding(text);
    GuardedBuffer l = GuardedBuffer::holding(text);
    FUZZ_CHECK(lstrupr(u.data()) == DUV_SUCCESS);
    FUZZ_CHECK(lstrlwr(l.data()) == DUV_SUCCESS);
    FUZZ_CHECK(u.str() == upper);
    FUZZ_CHECK(l.str() == lower);
}

// The whole buffer is compared: with a NUL replacement the bytes after the
// new terminator must stay as they were.
void checkReplace(std::string text, char oldChar, char newChar) {
    GuardedBuffer buffer = GuardedBuffer::holding(text);
    std::string expected = withTerminator(text);
    // Replacing NUL must succeed and change nothing, the terminator included.
    if (oldChar != '\0') {
        for (size_t i = 0; i < text.size(); ++i) {
            if (expected[i] != oldChar) continue;
            expected[i] = newChar;
            // A NUL ends the string, so later matches stay: replacing 'b' in "abab" by NUL leaves
            // 'a', NUL, 'a', 'b', NUL.
            if (newChar == '\0') break;
        }
    }
    FUZZ_CHECK(lstrreplace(buffer.data(), oldChar, newChar) == DUV_SUCCESS);
    FUZZ_CHECK(buffer.bytes() == expected);
}

void checkInsert(const std::string& source, const std::string& target, uint32_t offset, uint32_t claimed) {
    GuardedBuffer src = GuardedBuffer::holding(source);
    // The buffer has max(claimed, target.size() + 1) bytes. When claimed is the larger, the guard
    // zone begins right at the claimed end.
    GuardedBuffer dst = GuardedBuffer::holding(target, claimed);
    const std::string before = dst.bytes();
    // Carries the capacity in. It comes back as the needed size on overflow and unchanged on
    // success.
    uint32_t length = claimed;
    const DUV_ReturnCode rc = lstrinsert(src.data(), dst.data(), offset, &length);
    FUZZ_CHECK(src.str() == source);
    // An offset equal to the target's size is still valid and appends.
    if (offset > target.size()) {
        // Outside the contract: it may be refused, but nothing may be harmed.
        if (rc != DUV_SUCCESS) FUZZ_CHECK(dst.bytes() == before);
        return;
    }
    // Source "xy" and target "abc" need 6 bytes: a claim of 5 must be refused with length set to
    // 6, while a claim of 6 at offset 1 gives "axybc".
    const uint32_t needed = static_cast<uint32_t>(source.size() + target.size() + 1);
    if (needed > claimed) {
        FUZZ_CHECK(rc == DUV_BUFFER_OVERFLOW);
        FUZZ_CHECK(length == needed);
        FUZZ_CHECK(dst.bytes() == before);
        return;
    }
    FUZZ_CHECK(rc == DUV_SUCCESS);
    FUZZ_CHECK(length == claimed);
    FUZZ_CHECK(dst.str() == target.substr(0, offset) + source + target.substr(offset));
    // Nothing beyond the new terminator is touched.
    FUZZ_CHECK(dst.bytes().substr(needed) == before.substr(needed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    switch (in.byte() % 5) {
        case 0:
            checkTrim(in.rest());
            break;
        case 1: {
            // Drawn in its own statement because rest() uses up the input, and the order in which
            // call arguments are evaluated is not fixed.
            const std::string a = in.text(64);
            checkCaseCompare(a, in.rest());
            break;
        }
        case 2:
            checkCaseMapping(in.rest());
            break;
        case 3: {
            const char oldChar = static_cast<char>(in.byte());
            const char newChar = static_cast<char>(in.byte());
            checkReplace(in.rest(), oldChar, newChar);
            break;
        }
        default: {
            const uint8_t offsetByte = in.byte();
            const uint8_t sizeByte = in.byte();
            const std::string source = in.text(64);
            const std::string target = in.rest();
            // Mostly inside the target, now and then just past its end.
            const uint32_t offset = offsetByte % (target.size() + 3);
            // Runs from 4 bytes below the needed size to 3 above it, so both outcomes are common.
            const uint32_t claimed = static_cast<uint32_t>(source.size() + target.size()) + sizeByte % 8 - 3;
            // With both strings empty the subtraction can wrap, as 0 + 0 - 3 does; such a claim
            // becomes 0.
            checkInsert(source, target, offset, claimed > 0x7fffffffu ? 0 : claimed);
            break;
        }
    }
    return 0;
}
