/* Directory operations for POSIX systems. */
#ifndef PFILEWRAPUNIX_OS_SPECIFIC_H
#define PFILEWRAPUNIX_OS_SPECIFIC_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

DUV_API DUV_ReturnCode pf_make_dir(const LCHAR* path);
DUV_API DUV_ReturnCode pf_change_dir(const LCHAR* path);
/* bufferLength is read, never written. */
DUV_API DUV_ReturnCode pf_get_cwd(LCHAR* buffer, const uint32_t* bufferLength);

DUV_END_DECLS

#endif
