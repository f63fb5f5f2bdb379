/* SPDX-License-Identifier: MIT */
/* Everything the library exports.
 *
 * Every header here compiles as C99/C11 and as C++. Installed, they live
 * in include/DUV_Portable/; the CMake target DUV::Portable and the
 * pkg-config file DUV_Portable put include/ on the include path, so they
 * are spelled <DUV_Portable/plog.h>, and this one also <DUV_Portable.h>.
 * C++ callers may include DUV_Portable.hpp instead, which adds owning
 * handles and range-for on top of this. See man 3 DUV_Portable. */
#ifndef DUV_PORTABLE_H
#define DUV_PORTABLE_H

/* Made by the build, beside the installed headers. */
#include "DUV_Portable/version.h"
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
