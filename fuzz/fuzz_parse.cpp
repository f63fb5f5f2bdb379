// SPDX-License-Identifier: MIT
// The parsers against the platform conversions brought to 32-bit results.
//
// Input: one byte choosing the radix (-1 to 38, so that invalid radices
// occur), one byte of flags, then the text.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LCHAR.h"
#include "fuzz_common.h"
#include "ptypes.h"

using duv_fuzz::GuardedBuffer;
using duv_fuzz::Input;
using duv_fuzz::isSpace;

namespace {

// A number counts only if the conversion stopped at the terminator or at whitespace, so "12 abc"
// passes and "12abc" fails. It reads *end, which must lie in a NUL-terminated text.
bool endsNumber(const char* end) {
    return *end == '\0' || isSpace(*end);
}

// The end pointer still at the start of the text means that nothing was converted. Testing it
// first matters for an empty or blank text, where endsNumber() alone would say yes.
DUV_ReturnCode expectedCode(const char* text, const char* end) {
    return end != text && endsNumber(end) ? DUV_SUCCESS : DUV_INVALID_ARGUMENT;
}

// The other radices that occur here are -1, 1, 37 and 38. For these the callers skip the platform
// call and expect failure with a value of 0.
bool radixConverts(int radix) {
    return radix == 0 || (radix >= 2 && radix <= 36);
}

// The bounds matter where long has 64 bits. Where it has 32, strtol has already saturated.
int32_t toInt32(long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// strtoul gives the negation of the magnitude for a text with a minus sign;
// the 32-bit rule saturates the magnitude first and negates afterwards.
uint32_t toUint32(const char* text, unsigned long long v, bool overflowed) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    const bool negative = *p == '-';
    // For "-1", v is 2^64 - 1, the magnitude 1 and the result 4294967295. For "-4294967298" the
    // magnitude exceeds 32 bits, so the result is 4294967295, where plain truncation would give
    // 4294967294.
    const unsigned long long magnitude = negative ? 0ULL - v : v;
    if (overflowed || magnitude > UINT32_MAX) return UINT32_MAX;
    return negative ? static_cast<uint32_t>(0ULL - magnitude) : static_cast<uint32_t>(magnitude);
}

void checkStrtoi(const char* s, int radix) {
    long expected = 0;
    // With a radix that is not converted, end stays at s and expectedCode() gives
    // DUV_INVALID_ARGUMENT.
    char* end = const_cast<char*>(s);
    if (radixConverts(radix)) expected = std::strtol(s, &end, radix);
    int32_t value = 12345;
    FUZZ_CHECK(lstrtoi(s, &value, radix) == expectedCode(s, end));
    // The value is checked on failure too: "12abc" must store 12 and "abc" must store 0, never
    // leaving the 12345.
    FUZZ_CHECK(value == toInt32(expected));
}

void checkStrtoui(const char* s, int radix) {
    unsigned long long expected = 0;
    char* end = const_cast<char*>(s);
    // strtoull leaves errno alone on success, so an ERANGE left by the strtol call in
    // checkStrtoi() would otherwise pass for an overflow.
    errno = 0;
    if (radixConverts(radix)) expected = std::strtoull(s, &end, radix);
    const bool overflowed = errno == ERANGE;
    uint32_t value = 12345;
    FUZZ_CHECK(lstrtoui(s, &value, radix) == expectedCode(s, end));
    FUZZ_CHECK(value == (end == s ? 0 : toUint32(s, expected, overflowed)));
}

void checkStrtof(const char* s) {
    char* end = nullptr;
    // Converting to double and then narrowing rounds twice, so the last bit can differ from what
    // strtof gives.
    const float expected = static_cast<float>(std::strtod(s, &end));
    float value = 12345.0f;
    FUZZ_CHECK(lstrtof(s, &value) == expectedCode(s, end));
    // NaNs are compared only for being NaN. Other results must match bit for bit, which tells -0.0
    // from 0.0.
    if (std::isnan(expected)) {
        FUZZ_CHECK(std::isnan(value));
    } else {
        FUZZ_CHECK(std::memcmp(&value, &expected, sizeof value) == 0);
    }
}

bool equalsIgnoringCase(const char* s, const char* word) {
    for (; *s && *word; ++s, ++word) {
        if (duv_fuzz::asciiUpper(*s) != duv_fuzz::asciiUpper(*word)) return false;
    }
    // True only if both strings ended together, so neither "tru" nor "true " matches "true".
    return *s == *word;
}

void checkStrtob(const char* s) {
    int expected = -1;
    DUV_ReturnCode code = DUV_INVALID_ARGUMENT;
    if (equalsIgnoringCase(s, "true") || equalsIgnoringCase(s, "yes")) {
        expected = 1, code = DUV_SUCCESS;
    } else if (equalsIgnoringCase(s, "false") || equalsIgnoringCase(s, "no")) {
        expected = 0, code = DUV_SUCCESS;
    } else {
        char* end = nullptr;
        errno = 0;
        const unsigned long long n = std::strtoull(s, &end, 10);
        if (end != s && endsNumber(end)) {
            // Nonzero numbers count as true, including "-5" and those too large to convert; "0x1"
            // fails because base 10 stops at the x.
            expected = (n != 0 || errno == ERANGE) ? 1 : 0;
            code = DUV_SUCCESS;
        }
    }
    int value = -1;
    FUZZ_CHECK(lstrtob(s, &value) == code);
    FUZZ_CHECK(value == expected);  // -1: not written on failure
}

// Models the call as converting the first whitespace-delimited token alone: "  42 x" gives 42 and
// an end pointer at offset 4.
void checkGetInt(const std::string& text, bool withValue, bool withEnd) {
    GuardedBuffer buffer = GuardedBuffer::holding(text);
    char* s = buffer.data();
    const char* start = s;
    while (isSpace(*start)) ++start;
    const char* tokenEnd = start;
    while (*tokenEnd && !isSpace(*tokenEnd)) ++tokenEnd;
    const std::string token(start, tokenEnd);
    char* end = nullptr;
    const long converted = std::strtol(token.c_str(), &end, 10);
    // An empty token also leaves *end at a NUL, hence the separate test for it.
    const bool whole = !token.empty() && *end == '\0';

    int32_t value = 12345;
    char* reported = reinterpret_cast<char*>(&value);  // a value the call must not keep
    char* const untouched = reported;
    const DUV_ReturnCode rc = LCHARGetInt(s, withValue ? &value : nullptr, withEnd ? &reported : nullptr);
    FUZZ_CHECK(buffer.bytes() == std::string(text.c_str(), text.size() + 1));  // restored
    if (!withValue) {
        FUZZ_CHECK(rc == DUV_INVALID_ARGUMENT);
        FUZZ_CHECK(reported == untouched);
        return;
    }
    // Written on failure as well: the token "7x" gives 7 with DUV_INVALID_ARGUMENT, and a blank
    // text gives 0.
    FUZZ_CHECK(value == toInt32(converted));
    if (whole) {
        FUZZ_CHECK(rc == DUV_SUCCESS);
        if (withEnd) FUZZ_CHECK(reported == s + (tokenEnd - buffer.data()));
    } else {
        FUZZ_CHECK(rc == DUV_INVALID_ARGUMENT);
        FUZZ_CHECK(reported == untouched);
    }
}

// A lone "-" counts as a number, since the loop finds nothing to reject; "", "+5" and " 5" do not.
void checkIsNumber(const char* s) {
    const char* p = s;
    if (*p == '-') ++p;
    bool digits = *s != '\0';
    for (; *p; ++p) digits = digits && *p >= '0' && *p <= '9';
    FUZZ_CHECK(isNumber(s) == (digits ? 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const int radix = static_cast<int>(in.byte() % 40) - 1;
    const uint8_t flags = in.byte();
    const std::string text = in.rest();
    // Exactly the text and its terminator: a read past it is caught.
    GuardedBuffer buffer = GuardedBuffer::holding(text);
    const char* s = buffer.data();

    checkStrtoi(s, radix);
    checkStrtoui(s, radix);
    checkStrtof(s);
    checkStrtob(s);
    checkIsNumber(s);
    // A clear bit passes the pointer, so an input too short to hold flags tests the call with
    // both.
    checkGetInt(text, (flags & 1) == 0, (flags & 2) == 0);
    // The checks before checkGetInt() share this buffer, so one comparison shows that none of them
    // changed the text.
    FUZZ_CHECK(buffer.str() == text);
    return 0;
}
