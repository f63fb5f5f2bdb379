/* SPDX-License-Identifier: MIT */
/* A program's own functions that happen to carry the names of some of the
 * library's. They answer wrongly on purpose, so that any call the library
 * makes to them instead of to its own shows in the results. The library's
 * headers stay out of this file: a program's helper knows nothing of them. */
#include <stdint.h>

int impostorCalls = 0;

int lstrcasecmp(const char* string1, const char* string2, int32_t* comparison);
int lstrcasecmp(const char* string1, const char* string2, int32_t* comparison) {
    (void)string1;
    (void)string2;
    ++impostorCalls;
    *comparison = 0;
    return 0;
}

const char* DUV_rc2str(int rc);
const char* DUV_rc2str(int rc) {
    (void)rc;
    ++impostorCalls;
    return "impostor";
}

/* Claims success and changes nothing: a path with backslashes keeps them. */
int lstrreplace(char* string, char oldChar, char newChar);
int lstrreplace(char* string, char oldChar, char newChar) {
    (void)string;
    (void)oldChar;
    (void)newChar;
    ++impostorCalls;
    return 0;
}

struct ArrayList;
int ArrayList_GetSize(struct ArrayList* list, uint32_t* size);
int ArrayList_GetSize(struct ArrayList* list, uint32_t* size) {
    (void)list;
    ++impostorCalls;
    *size = 999;
    return 0;
}
