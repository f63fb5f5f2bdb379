/* SPDX-License-Identifier: MIT */
/* The CPU timer: present with its interface, measuring nothing.
 *
 * A timer records the thread that created it and nothing else; no clock
 * is read and nothing is logged. */
#ifndef PCPUTIMER_H
#define PCPUTIMER_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

typedef struct PCPUTimer_t* PCPUTimer;

DUV_BEGIN_DECLS

/* Allocates a timer and writes it to *timer; the caller releases it with
 * PCPUTimerDestroy. DUV_INVALID_ARGUMENT for a NULL timer and
 * DUV_OUT_OF_MEMORY, each with *timer unwritten. */
DUV_API DUV_ReturnCode PCPUTimerCreate(PCPUTimer* timer);
/* Frees the timer. DUV_INVALID_ARGUMENT for NULL. Any thread may destroy
 * any timer. */
DUV_API DUV_ReturnCode PCPUTimerDestroy(PCPUTimer timer);
/* These read and write nothing and always succeed. */
DUV_API DUV_ReturnCode PCPUTimerStart(PCPUTimer timer);
DUV_API DUV_ReturnCode PCPUTimerStop(PCPUTimer timer);
/* *elapsed keeps whatever value it had. */
DUV_API DUV_ReturnCode PCPUTimerGetElapsed(PCPUTimer timer, uint32_t* elapsed);
DUV_API DUV_ReturnCode PCPUTimerReset(PCPUTimer timer);

DUV_END_DECLS

#endif
