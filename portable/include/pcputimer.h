/* SPDX-License-Identifier: MIT */
/* The CPU timer: present with its interface, measuring nothing.
 * See man 3 pcputimer. */
#ifndef DUV_PORTABLE_PCPUTIMER_H
#define DUV_PORTABLE_PCPUTIMER_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

typedef struct PCPUTimer_t* PCPUTimer;

DUV_BEGIN_DECLS

/* Allocates a timer, which PCPUTimerDestroy releases. */
DUV_API DUV_ReturnCode PCPUTimerCreate(PCPUTimer* timer);
/* Frees the timer. */
DUV_API DUV_ReturnCode PCPUTimerDestroy(PCPUTimer timer);
/* These four do nothing and always succeed. */
DUV_API DUV_ReturnCode PCPUTimerStart(PCPUTimer timer);
DUV_API DUV_ReturnCode PCPUTimerStop(PCPUTimer timer);
DUV_API DUV_ReturnCode PCPUTimerGetElapsed(PCPUTimer timer, uint32_t* elapsed);
DUV_API DUV_ReturnCode PCPUTimerReset(PCPUTimer timer);

DUV_END_DECLS

#endif
