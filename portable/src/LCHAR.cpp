#include "LCHAR.h"

#include <cstring>

#include "DUV_ReturnCode.h"
#include "LCHARClass.h"
#include "plog.h"

extern "C" {

DUV_API DUV_ReturnCode lstrreplace(LCHAR* string, LCHAR oldChar, LCHAR newChar) {
    if (!string) return DUV_INVALID_ARGUMENT;
    // The terminator is never a character of the string, so a NUL oldChar
    // finds nothing; a NUL newChar ends the string at the first hit.
    if (oldChar == '\0' || oldChar == newChar) return DUV_SUCCESS;
    for (LCHAR* p = string; *p; ++p) {
        if (*p != oldChar) continue;
        *p = newChar;
        if (newChar == '\0') break;
    }
    return DUV_SUCCESS;
}

}  // extern "C"
