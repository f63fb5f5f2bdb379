/* SPDX-License-Identifier: MIT */
/* Time stamps of whole seconds and milliseconds. See man 3 ptimestamp. */
#ifndef DUV_PORTABLE_PTIMESTAMP_H
#define DUV_PORTABLE_PTIMESTAMP_H

#include <stdint.h>

#include "DUV_Export.h"

typedef struct PTimeStamp {
    int32_t seconds;
    uint16_t milliseconds;
} PTimeStamp;

DUV_BEGIN_DECLS

/* Stores zero: the library reads no clock. */
DUV_API void PTimeStampSet(PTimeStamp* stamp);
/* stamp1 minus stamp2 in milliseconds, wrapping modulo 2^32. */
DUV_API int32_t PTimeStampDiff(const PTimeStamp* stamp1, const PTimeStamp* stamp2);

DUV_END_DECLS

#endif
