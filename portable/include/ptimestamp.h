/* SPDX-License-Identifier: MIT */
/* Time stamps of whole seconds and milliseconds.
 *
 * A stamp stands for seconds * 1000 + milliseconds milliseconds;
 * milliseconds may be 1000 or more. The stamp belongs to the caller. */
#ifndef PTIMESTAMP_H
#define PTIMESTAMP_H

#include <stdint.h>

#include "DUV_Export.h"

typedef struct PTimeStamp {
    int32_t seconds;
    uint16_t milliseconds;
} PTimeStamp;

DUV_BEGIN_DECLS

/* The library reads no clock: this stores zero. A NULL stamp is ignored. */
DUV_API void PTimeStampSet(PTimeStamp* stamp);
/* stamp1 minus stamp2 in milliseconds, wrapping modulo 2^32.
 *
 * Negative when stamp1 is the earlier; exact within about 24.8 days either
 * way. 0 when either stamp is NULL. */
DUV_API int32_t PTimeStampDiff(const PTimeStamp* stamp1, const PTimeStamp* stamp2);

DUV_END_DECLS

#endif
