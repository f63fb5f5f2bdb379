/* SPDX-License-Identifier: MIT */
/* The status codes shared by every operation of the library.
 *
 * Nearly every operation returns a DUV_ReturnCode and passes its results
 * back through pointer arguments. DUV_SUCCESS (0) is the only success:
 * test a result against 0. The library itself returns thirteen of the 28
 * codes, marked below; the others belong to the vocabulary it shares with
 * the libraries built on it. An operation that passes on the result of a
 * caller's own function (a slot of a caller's list or logger) passes on
 * whatever that function returned. */
#ifndef DUV_RETURNCODE_H
#define DUV_RETURNCODE_H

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
    DUV_SUCCESS = 0,               /* returned: every operation that succeeds */
    DUV_CONTINUE_PROCESSING = 1,
    DUV_FATAL_ERROR = 2,           /* returned: the file logger's flush failed */
    DUV_BUFFER_OVERFLOW = 3,       /* returned: a caller's buffer is too small */
    DUV_OPEN_ERROR = 4,
    DUV_ALREADY_OPEN = 5,
    DUV_CLOSE_ERROR = 6,
    DUV_ALREADY_CLOSED = 7,
    DUV_READ_ERROR = 8,            /* returned: a failed stream read, and a short stream write */
    DUV_WRITE_ERROR = 9,
    DUV_FLUSH_ERROR = 10,          /* returned: a failed stream flush */
    DUV_SEEK_ERROR = 11,           /* returned: a failed stream positioning */
    DUV_OUT_OF_MEMORY = 12,        /* returned: a failed allocation */
    DUV_ARGUMENT_OUT_OF_BOUNDS = 13, /* returned: an index outside a list */
    DUV_NO_MATCH_ERROR = 14,       /* returned: a search without result; a missing directory */
    DUV_INVALID_ARGUMENT = 15,     /* returned: a missing or malformed argument */
    DUV_NOT_SUPPORTED = 16,        /* returned: the circular file logger */
    DUV_INVALID_STATE = 17,        /* returned: log not (or already) installed; stream in error;
                                    * unexpected directory failure */
    DUV_THREAD_CREATION_ERROR = 18,
    DUV_IDENTIFIER_COLLISION = 19, /* returned: a directory that already exists */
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

/* The name of rc, or "invalid return code" outside 0..27. Never NULL; the
 * text is a constant of the library.
 *
 * The name is the enumerator's own ("DUV_INVALID_ARGUMENT" for 15). Any
 * 32-bit value may be passed; negative values count as above 27. The
 * strings live as long as the library is loaded and must not be changed
 * or freed. Keeps no state: safe from any thread, at any time. */
DUV_API const char* DUV_rc2str(DUV_ReturnCode rc);

DUV_END_DECLS

#endif
