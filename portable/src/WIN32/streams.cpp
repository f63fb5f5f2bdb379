// SPDX-License-Identifier: MIT
#include "streamPlatform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The formatted text, written with one fwrite: its length, or -1 when the
// stream takes less of it. Text longer than the local buffer is formatted
// into the heap, and -1 with ENOMEM when that cannot be had.
int formatThenWrite(std::FILE* file, const char* format, va_list args) {
    char local[2048];
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(local, sizeof local, format, args);
    char* text = local;
    if (n >= 0 && static_cast<size_t>(n) >= sizeof local) {
        text = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
        if (text) std::vsnprintf(text, static_cast<size_t>(n) + 1, format, again);
    }
    va_end(again);
    if (n < 0) return -1;
    if (!text) {
        errno = ENOMEM;
        return -1;
    }
    const size_t written = std::fwrite(text, 1, static_cast<size_t>(n), file);
    if (text != local) std::free(text);
    return written == static_cast<size_t>(n) ? n : -1;
}

}  // namespace

namespace duv {

// The C99 formatter of the Windows compiler's runtime counts the characters
// it hands to the stream whether or not the stream takes them, so a write
// that fails still returns the full count; only the stream's error
// indicator tells, and only when it was clear before the call. A stream
// already in error is given the text formatted beforehand, through fwrite,
// whose count says what the stream took. The stream's lock, which the
// runtime's calls take again, keeps other threads' writes out meanwhile.
int formatToStream(std::FILE* file, const char* format, va_list args) {
    _lock_file(file);
    const bool inError = std::ferror(file) != 0;
    int n = inError ? formatThenWrite(file, format, args) : std::vfprintf(file, format, args);
    if (!inError && std::ferror(file)) n = -1;
    _unlock_file(file);
    return n;
}

// long is 32 bits here while a stream moves over 64: the runtime's ftell
// gives the position's low 32 bits, so 2^32 + 1 would read as 1. The full
// position tells whether long holds it; POSIX says EOVERFLOW where not.
long tellStream(std::FILE* file) {
    const long long at = _ftelli64(file);
    if (at < 0) return -1;
    if (at > LONG_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<long>(at);
}

}  // namespace duv
