/* SPDX-License-Identifier: MIT */
/* Making, entering and reading the working directory.
 * See man 3 PFileWrapUNIX_OS_Specific. */
#ifndef DUV_PORTABLE_PFILEWRAPUNIX_OS_SPECIFIC_H
#define DUV_PORTABLE_PFILEWRAPUNIX_OS_SPECIFIC_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

/* Creates the last component of path; missing parents are not made. */
DUV_API DUV_ReturnCode pf_make_dir(const LCHAR* path);
/* Makes path the working directory of the whole process. */
DUV_API DUV_ReturnCode pf_change_dir(const LCHAR* path);
/* Writes the working directory into buffer, of *bufferLength bytes. */
DUV_API DUV_ReturnCode pf_get_cwd(LCHAR* buffer, const uint32_t* bufferLength);

DUV_END_DECLS

#endif
