#include "PFileWrapUNIX_OS_Specific.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "DUV_ReturnCode.h"
#include "plogInternal.h"

// Each operation makes one platform call and maps errno, read right after it,
// to a code.

namespace {

constexpr mode_t kDirectoryMode = 0777;

DUV_ReturnCode makeDirFailure(int error) {
    switch (error) {
    case ENOENT: return DUV_NO_MATCH_ERROR;
    case EEXIST: return DUV_IDENTIFIER_COLLISION;
    default: return duv::logCodeName(DUV_INVALID_STATE);
    }
}

DUV_ReturnCode getCwdFailure(int error) {
    switch (error) {
    case ENOMEM: return DUV_OUT_OF_MEMORY;
    // Too small a buffer tells the caller nothing more: no size is written back.
    case ERANGE: return DUV_BUFFER_OVERFLOW;
    default: return duv::logCodeName(DUV_INVALID_STATE);
    }
}

}  // namespace

extern "C" {

// A missing path is refused before the platform sees it, without a log line:
// the directory calls report a bad path by their code alone.
DUV_ReturnCode pf_make_dir(const LCHAR* path) {
    if (!path) return DUV_INVALID_ARGUMENT;
    if (mkdir(path, kDirectoryMode) == 0) return DUV_SUCCESS;
    return makeDirFailure(errno);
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
    return getCwdFailure(errno);
}

}  // extern "C"
