/* SPDX-License-Identifier: MIT */
/* Directory operations for POSIX systems.
 *
 * Each makes one platform call and turns its failure into a code by errno.
 * A NULL path is refused with DUV_INVALID_ARGUMENT before the call, without
 * a log line. */
#ifndef PFILEWRAPUNIX_OS_SPECIFIC_H
#define PFILEWRAPUNIX_OS_SPECIFIC_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

/* Creates the last component of path with mode 0777 (less the umask);
 * missing parents are not made. DUV_NO_MATCH_ERROR on ENOENT,
 * DUV_IDENTIFIER_COLLISION on EEXIST, both unlogged; any other failure
 * writes the line "DUV_INVALID_STATE" and returns DUV_INVALID_STATE. */
DUV_API DUV_ReturnCode pf_make_dir(const LCHAR* path);
/* Makes path the working directory of the whole process. Every failure
 * gives DUV_NO_MATCH_ERROR, unlogged, and leaves the directory where it
 * was. */
DUV_API DUV_ReturnCode pf_change_dir(const LCHAR* path);
/* bufferLength is read, never written.
 *
 * Writes the working directory into buffer, *bufferLength bytes with the
 * terminator. DUV_BUFFER_OVERFLOW (ERANGE) when it does not fit, with no
 * hint of the size needed; DUV_OUT_OF_MEMORY on ENOMEM; both unlogged.
 * DUV_INVALID_ARGUMENT for a NULL pointer and DUV_INVALID_STATE for any
 * other failure (a size of 0 among them), each logged by its name. */
DUV_API DUV_ReturnCode pf_get_cwd(LCHAR* buffer, const uint32_t* bufferLength);

DUV_END_DECLS

#endif
