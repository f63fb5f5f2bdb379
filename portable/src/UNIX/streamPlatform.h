/* SPDX-License-Identifier: MIT */
// The stream calls whose results differ by C runtime, made to give the same
// results on every one: a failed formatted write is a failure, and a
// position that long cannot hold is a failure. One header for each kind of
// system, found through the build's include path.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace duv {

inline int formatToStream(std::FILE* file, const char* format, va_list args) {
    return std::vfprintf(file, format, args);
}

// ftell fails with EOVERFLOW itself where long cannot hold the position.
inline long tellStream(std::FILE* file) { return std::ftell(file); }

}  // namespace duv
