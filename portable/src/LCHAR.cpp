// SPDX-License-Identifier: MIT
// The text module's editing and its case-blind comparison; the number
// writers are in LCHARWrite.cpp, the parsers in LCHARParse.cpp.
#include "LCHAR.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DUV_ReturnCode.h"
#include "LCHARClass.h"
#include "LCHARCompare.h"
#include "plogInternal.h"

namespace {

// ---------------------------------------------------------------------------
// Editing

// Upper and lower case differ only in the mapping applied to each byte.
template <LCHAR (*Map)(LCHAR)>
DUV_ReturnCode mapCase(LCHAR* string) {
    if (!string) return DUV_INVALID_ARGUMENT;
    for (LCHAR* p = string; *p; ++p) *p = Map(*p);
    return DUV_SUCCESS;
}

bool rangesMeet(const LCHAR* a, size_t aLength, const LCHAR* b, size_t bLength) {
    // Compared as integers: the two ranges may belong to different objects.
    const auto a0 = reinterpret_cast<uintptr_t>(a);
    const auto b0 = reinterpret_cast<uintptr_t>(b);
    return a0 < b0 + bLength && b0 < a0 + aLength;
}

// Inserts source (s bytes) before target[offset]; target has length t and
// its buffer holds at least s + t + 1 bytes.
void insertInto(const LCHAR* source, size_t s, LCHAR* target, size_t offset, size_t t) {
    const size_t tail = t - offset + 1;  // terminator included
    if (!rangesMeet(source, s, target + offset, s + tail)) {
        std::memmove(target + offset + s, target + offset, tail);
        std::memcpy(target + offset, source, s);
        return;
    }
    // The source lies in the part of the buffer that the insert rewrites.
    // Stage it just past the terminator, which the result needs anyway and
    // which nothing else has touched yet, then turn [tail | source] into
    // [source | tail] in place.
    std::memmove(target + t + 1, source, s);
    std::rotate(target + offset, target + t + 1, target + t + 1 + s);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Editing and comparison

DUV_API DUV_ReturnCode lstrtrim(LCHAR* string) {
    if (!string) return DUV_INVALID_ARGUMENT;
    const size_t n = std::strlen(string);
    size_t i = 0;
    while (i < n && duv::isWhitespace(string[i])) ++i;
    if (i == n) {
        string[0] = '\0';
        return DUV_SUCCESS;
    }
    // string[i] is not whitespace, so the backward walk stops at i at the latest.
    size_t last = n - 1;
    while (last > i && duv::isWhitespace(string[last])) --last;
    const size_t m = last - i + 1;
    if (i > 0) std::memmove(string, string + i, m);
    string[m] = '\0';
    return DUV_SUCCESS;
}

DUV_API DUV_ReturnCode lstrcasecmp(const LCHAR* string1, const LCHAR* string2, int32_t* comparison) {
    if (!string1 || !string2 || !comparison) return DUV_INVALID_ARGUMENT;
    *comparison = duv::caseCompare(string1, string2);
    return DUV_SUCCESS;
}

DUV_API DUV_ReturnCode lstrupr(LCHAR* string) {
    return mapCase<duv::toUpper>(string);
}

DUV_API DUV_ReturnCode lstrlwr(LCHAR* string) {
    return mapCase<duv::toLower>(string);
}

DUV_API DUV_ReturnCode lstrreplace(LCHAR* string, LCHAR oldChar, LCHAR newChar) {
    if (!string) return DUV_INVALID_ARGUMENT;
    // The terminator is never a character of the string, so a NUL oldChar
    // finds nothing; a NUL newChar ends the string at the first hit.
    if (oldChar == '\0' || oldChar == newChar) return DUV_SUCCESS;
    for (LCHAR* p = string; *p; ++p) {
        if (*p != oldChar) continue;
        *p = newChar;
        if (newChar == '\0') break;
    }
    return DUV_SUCCESS;
}

DUV_API DUV_ReturnCode lstrinsert(const LCHAR* source, LCHAR* target, uint32_t offset, uint32_t* bufferLength) {
    if (!source || !target || !bufferLength) {
        return duv::logCodeName(DUV_INVALID_ARGUMENT);
    }
    const size_t s = std::strlen(source);
    const size_t t = std::strlen(target);
    // Refused rather than guessed at: an offset past the terminator would
    // leave stale bytes inside the result, and a needed size beyond 32 bits
    // would wrap, pass the size test below and write past the buffer.
    const uint64_t needed = uint64_t{s} + t + 1;
    if (offset > t || needed > UINT32_MAX) return duv::logCodeName(DUV_INVALID_ARGUMENT);
    if (needed > *bufferLength) {
        *bufferLength = static_cast<uint32_t>(needed);
        return DUV_BUFFER_OVERFLOW;
    }
    insertInto(source, s, target, offset, t);
    return DUV_SUCCESS;
}

}  // extern "C"
