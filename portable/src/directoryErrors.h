/* SPDX-License-Identifier: MIT */
// How a failed directory call's errno becomes a code, for every platform's
// directory operations alike.
#pragma once

#include <cerrno>

#include "DUV_ReturnCode.h"
#include "plogInternal.h"

namespace duv {

inline DUV_ReturnCode makeDirFailure(int error) {
    switch (error) {
        case ENOENT:
            return DUV_NO_MATCH_ERROR;
        case EEXIST:
            return DUV_IDENTIFIER_COLLISION;
        default:
            return logCodeName(DUV_INVALID_STATE);
    }
}

inline DUV_ReturnCode getCwdFailure(int error) {
    switch (error) {
        case ENOMEM:
            return DUV_OUT_OF_MEMORY;
        // Too small a buffer tells the caller nothing more: no size is written back.
        case ERANGE:
            return DUV_BUFFER_OVERFLOW;
        default:
            return logCodeName(DUV_INVALID_STATE);
    }
}

}  // namespace duv
