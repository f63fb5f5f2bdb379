/* SPDX-License-Identifier: MIT */
// The stream calls whose results differ by C runtime, made to give the same
// results on every one: a failed formatted write is a failure, and a
// position that long cannot hold is a failure. One header for each kind of
// system, found through the build's include path.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace duv {

// The C99 formatter of the Windows compiler's runtime counts the characters
// it hands to the stream whether or not the stream takes them, so a write
// that fails still returns the full count; only the stream's error
// indicator tells. The indicator is cleared for the call, so that one set
// before it does not hide this call's result, and set again after; the
// stream's own lock, which the formatter takes again, keeps other threads'
// writes out of the flags meanwhile.
inline int formatToStream(std::FILE* file, const char* format, va_list args) {
    _lock_file(file);
    const int earlierError = file->_flag & _IOERR;
    file->_flag &= ~_IOERR;
    const int n = std::vfprintf(file, format, args);
    const bool failed = (file->_flag & _IOERR) != 0;
    file->_flag |= earlierError;
    _unlock_file(file);
    return failed ? -1 : n;
}

// long is 32 bits here while a stream moves over 64: the runtime's ftell
// gives the position's low 32 bits, so 2^32 + 1 would read as 1. The full
// position tells whether long holds it; POSIX says EOVERFLOW where not.
inline long tellStream(std::FILE* file) {
    const long long at = _ftelli64(file);
    if (at < 0) return -1;
    if (at > LONG_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<long>(at);
}

}  // namespace duv
