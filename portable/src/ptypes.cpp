// SPDX-License-Identifier: MIT
#include "ptypes.h"

#include "LCHARClass.h"

extern "C" {

DUV_API int isNumber(const LCHAR* string) {
    if (!string || *string == '\0') return 0;
    // One minus sign may lead; a lone sign passes, as nothing after it fails.
    const LCHAR* p = string + (*string == '-' ? 1 : 0);
    for (; *p; ++p)
        if (!duv::isDigit(*p)) return 0;
    return 1;
}

}  // extern "C"
