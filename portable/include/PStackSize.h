/* SPDX-License-Identifier: MIT */
/* Stack-size service placeholders. See man 3 PStackSize. */
#ifndef DUV_PORTABLE_PSTACKSIZE_H
#define DUV_PORTABLE_PSTACKSIZE_H

#include <stdint.h>

#include "DUV_Export.h"

DUV_BEGIN_DECLS

/* Does nothing. */
DUV_API void PSTACK_SIZE_INIT(void);
/* Always 0, before and after PSTACK_SIZE_INIT. */
DUV_API int32_t PSTACK_SIZE_GET(void);

DUV_END_DECLS

#endif
