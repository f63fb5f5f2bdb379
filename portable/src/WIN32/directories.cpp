// SPDX-License-Identifier: MIT
#include "PFileWrapUNIX_OS_Specific.h"

#include <direct.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "DUV_ReturnCode.h"
#include "directoryErrors.h"
#include "plogInternal.h"

// The C runtime's directory calls, which set errno from the system's error
// as the POSIX calls do; each failure maps to the code that POSIX gives for
// the same case. Paths are in the process's code page, slash or backslash.

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Windows reports a path through a regular file ("file/child") as a missing
// path, where POSIX says ENOTDIR. The nearest ancestor that exists tells the
// two apart; only a failed call pays for the walk.
int mkdirError(const LCHAR* path) {
    const int error = errno;
    if (error != ENOENT) return error;
    char prefix[MAX_PATH];
    size_t end = std::strlen(path);
    if (end >= sizeof prefix) return error;
    std::memcpy(prefix, path, end + 1);
    for (;;) {
        while (end > 0 && isSeparator(prefix[end - 1])) --end;   // the separators after a parent
        while (end > 0 && !isSeparator(prefix[end - 1])) --end;  // the last component
        while (end > 1 && isSeparator(prefix[end - 1])) --end;   // keep a root's own separator
        if (end == 0) return error;
        prefix[end] = '\0';
        const DWORD attributes = GetFileAttributesA(prefix);
        if (attributes == INVALID_FILE_ATTRIBUTES) continue;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? error : ENOTDIR;
    }
}

}  // namespace

extern "C" {

// A directory has no permission bits here; its access comes from the parent's.
DUV_ReturnCode pf_make_dir(const LCHAR* path) {
    if (!path) return DUV_INVALID_ARGUMENT;
    if (_mkdir(path) == 0) return DUV_SUCCESS;
    return duv::makeDirFailure(mkdirError(path));
}

DUV_ReturnCode pf_change_dir(const LCHAR* path) {
    if (!path) return DUV_INVALID_ARGUMENT;
    return _chdir(path) == 0 ? DUV_SUCCESS : DUV_NO_MATCH_ERROR;
}

// A size of 0 is an invalid argument, as POSIX's getcwd says (EINVAL); the
// runtime's _getcwd never sees one, since it calls that too small a buffer
// (ERANGE) or stops the process in its invalid-parameter handler.
// Its size is an int: a buffer larger than that is used up to INT_MAX bytes,
// which no directory name reaches.
DUV_ReturnCode pf_get_cwd(LCHAR* buffer, const uint32_t* bufferLength) {
    if (!buffer || !bufferLength) return duv::logCodeName(DUV_INVALID_ARGUMENT);
    if (*bufferLength == 0) return duv::getCwdFailure(EINVAL);
    const int size = *bufferLength > INT_MAX ? INT_MAX : static_cast<int>(*bufferLength);
    if (_getcwd(buffer, size)) return DUV_SUCCESS;
    return duv::getCwdFailure(errno);
}

}  // extern "C"
