/* Stack-size service placeholders. */
#ifndef PSTACKSIZE_H
#define PSTACKSIZE_H

#include <stdint.h>

#include "DUV_Export.h"

DUV_BEGIN_DECLS

DUV_API void PSTACK_SIZE_INIT(void);
DUV_API int32_t PSTACK_SIZE_GET(void);

DUV_END_DECLS

#endif
