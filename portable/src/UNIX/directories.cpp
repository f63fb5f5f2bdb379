// SPDX-License-Identifier: MIT
#include "PFileWrapUNIX_OS_Specific.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "DUV_ReturnCode.h"
#include "directoryErrors.h"
#include "plogInternal.h"

// Each operation makes one platform call and maps errno, read right after it,
// to a code.

namespace {

constexpr mode_t kDirectoryMode = 0777;

}  // namespace

extern "C" {

// A missing path is refused before the platform sees it, without a log line:
// the directory calls report a bad path by their code alone.
DUV_ReturnCode pf_make_dir(const LCHAR* path) {
    if (!path) return DUV_INVALID_ARGUMENT;
    if (mkdir(path, kDirectoryMode) == 0) return DUV_SUCCESS;
    return duv::makeDirFailure(errno);
}

// Why chdir failed does not matter to the caller: the directory was not entered.
DUV_ReturnCode pf_change_dir(const LCHAR* path) {
    if (!path) return DUV_INVALID_ARGUMENT;
    return chdir(path) == 0 ? DUV_SUCCESS : DUV_NO_MATCH_ERROR;
}

// The caller's buffer is always used as given; the platform never allocates one.
DUV_ReturnCode pf_get_cwd(LCHAR* buffer, const uint32_t* bufferLength) {
    if (!buffer || !bufferLength) return duv::logCodeName(DUV_INVALID_ARGUMENT);
    if (getcwd(buffer, static_cast<size_t>(*bufferLength))) return DUV_SUCCESS;
    return duv::getCwdFailure(errno);
}

}  // extern "C"
