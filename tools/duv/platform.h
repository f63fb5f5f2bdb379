// What duv needs from the system beyond the library, with one definition
// for POSIX systems (platform_posix.cpp) and one for Windows
// (platform_win32.cpp).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <DUV_Portable.h>

namespace duv_tool {

// ---- Reading one file in parallel parts (file_crc.cpp) ---------------------

// The length of file when it is a regular file, one whose length is known
// before reading and that can be read at any offset; false for pipes,
// terminals and devices.
bool RegularFileSize(PFile* file, uint64_t* size);

// Reads up to count bytes at offset, neither using nor moving the stream's
// buffer, and sets *done to the number read: 0 only at the end of the file.
// Any thread may call it on the same file at once. On failure returns false
// with errno set.
bool ReadFileAt(PFile* file, void* buffer, size_t count, uint64_t offset, size_t* done);

// The number of processors this process may run on, at least 1.
unsigned UsableProcessorCount();

// Runs work(context, i) for every i below count, part 0 on the calling
// thread and each other part on a thread of its own, and returns once all
// have finished. A part whose thread cannot be started runs on the calling
// thread after part 0.
void RunParts(unsigned count, void (*work)(void* context, unsigned part), void* context);

}  // namespace duv_tool
