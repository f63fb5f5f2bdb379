/* Everything the library exports. */
#ifndef DUV_PORTABLE_H
#define DUV_PORTABLE_H

#include "DUV_ReturnCode.h"
#include "plog.h"
#include "ArrayList.h"
#include "ArrayListImpl.h"
#include "phashtable.h"
#include "LCHAR.h"
#include "ptypes.h"
#include "PFileWrap.h"
#include "PFileWrapUNIX_OS_Specific.h"
#include "pcrc.h"
#include "pendian.h"
#include "pcputimer.h"
#include "ptimestamp.h"
#include "PStackSize.h"
#include "pLastError.h"

#endif
