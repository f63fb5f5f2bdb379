/* SPDX-License-Identifier: MIT */
/* The status codes shared by every operation of the library; DUV_SUCCESS
 * (0) is the only success. See man 3 DUV_ReturnCode for which of them the
 * library returns, and when. */
#ifndef DUV_PORTABLE_RETURNCODE_H
#define DUV_PORTABLE_RETURNCODE_H

#include <stdint.h>

#include "DUV_Export.h"

/* C++ gets a fixed 32-bit base so that any value a caller's own function
 * returns can travel in the type without undefined behaviour. */
#ifdef __cplusplus
#define DUV_RC_BASE : int32_t
#else
#define DUV_RC_BASE
#endif

typedef enum DUV_ReturnCode DUV_RC_BASE {
    DUV_SUCCESS = 0,
    DUV_CONTINUE_PROCESSING = 1,
    DUV_FATAL_ERROR = 2,
    DUV_BUFFER_OVERFLOW = 3,
    DUV_OPEN_ERROR = 4,
    DUV_ALREADY_OPEN = 5,
    DUV_CLOSE_ERROR = 6,
    DUV_ALREADY_CLOSED = 7,
    DUV_READ_ERROR = 8,
    DUV_WRITE_ERROR = 9,
    DUV_FLUSH_ERROR = 10,
    DUV_SEEK_ERROR = 11,
    DUV_OUT_OF_MEMORY = 12,
    DUV_ARGUMENT_OUT_OF_BOUNDS = 13,
    DUV_NO_MATCH_ERROR = 14,
    DUV_INVALID_ARGUMENT = 15,
    DUV_NOT_SUPPORTED = 16,
    DUV_INVALID_STATE = 17,
    DUV_THREAD_CREATION_ERROR = 18,
    DUV_IDENTIFIER_COLLISION = 19,
    DUV_TIMED_OUT = 20,
    DUV_INVALID_RESULT_TYPE = 21,
    DUV_NOT_IMPLEMENTED = 22,
    DUV_CONNECTION_RESET_BY_PEER = 23,
    DUV_PROCESS_CREATE_ERROR = 24,
    DUV_TTS_NO_ENGINE = 25,
    DUV_MUTEX_CREATION_ERROR = 26,
    DUV_DEADLOCK = 27
} DUV_ReturnCode;

DUV_BEGIN_DECLS

/* The name of rc, or "invalid return code" outside 0..27. */
DUV_API const char* DUV_rc2str(DUV_ReturnCode rc);

DUV_END_DECLS

#endif
