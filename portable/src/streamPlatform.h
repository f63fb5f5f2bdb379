/* SPDX-License-Identifier: MIT */
// The stream calls whose results differ by C runtime, made to give the same
// results on every one. UNIX/streams.cpp and WIN32/streams.cpp answer for
// them; the build picks one.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace duv {

// vfprintf's count, or a negative value when the stream did not take all of
// the text, whatever the stream's error indicator held before the call.
int formatToStream(std::FILE* file, const char* format, va_list args);

// ftell's position, or -1 when there is none or long cannot hold it
// (EOVERFLOW), never a part of it.
long tellStream(std::FILE* file);

}  // namespace duv
