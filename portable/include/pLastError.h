/* SPDX-License-Identifier: MIT */
/* Last-error report placeholder. See man 3 pLastError. */
#ifndef DUV_PORTABLE_PLASTERROR_H
#define DUV_PORTABLE_PLASTERROR_H

#include "DUV_Export.h"

DUV_BEGIN_DECLS

/* Does nothing and writes nothing anywhere. */
DUV_API void printGetLastErrorInternal(void);

DUV_END_DECLS

#endif
