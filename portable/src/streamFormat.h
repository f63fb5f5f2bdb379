// Formatted output to a stream, with a failed write reported as a failure on
// every platform.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace duv {

#if defined(_WIN32)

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

#else

inline int formatToStream(std::FILE* file, const char* format, va_list args) {
    return std::vfprintf(file, format, args);
}

#endif

}  // namespace duv
