/* SPDX-License-Identifier: MIT */
/* A program linked with the shared library that defines, in another file,
 * functions of the same names as some of the library's. The library's own
 * calls among its functions, and the function addresses it stores in its
 * records, must still reach its own definitions: its results and its log
 * lines stay as they are, and the program's functions are never called. */
#include <DUV_Portable.h>

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

extern int impostorCalls;

static char logged[4096];
static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "interpose: %s\n", what);
        ++failures;
    }
}

static int captureLine(PLogger* self, const LCHAR* format, ...) {
    (void)self;
    const size_t used = strlen(logged);
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(logged + used, sizeof logged - used, format, args);
    va_end(args);
    return n;
}

static void keepLogger(PLogger* self) {
    (void)self;
}

int main(void) {
    PLogger logger = {captureLine, NULL, keepLogger, NULL};
    check(PLogInit(&logger, 0) == DUV_SUCCESS, "PLogInit failed");

    /* lstrtob compares with lstrcasecmp, which here would match anything. */
    int value = -1;
    check(lstrtob("maybe", &value) == DUV_INVALID_ARGUMENT, "lstrtob(\"maybe\") did not fail");
    check(value == -1, "lstrtob(\"maybe\") wrote a value");
    check(lstrtob("no", &value) == DUV_SUCCESS && value == 0, "lstrtob(\"no\") did not give 0");

    /* A failure of the inner comparison is logged with the code's own name. */
    logged[0] = '\0';
    check(lstrtob(NULL, &value) == DUV_INVALID_ARGUMENT, "lstrtob(NULL) did not fail");
    check(strstr(logged, "DUV_INVALID_ARGUMENT in ") != NULL, "lstrtob(NULL) logged something else");

    /* A code's name, logged as it is returned. */
    logged[0] = '\0';
    LCHAR letters[] = "abc";
    int32_t number = 0;
    LCHAR* end = NULL;
    check(LCHARGetInt(letters, &number, &end) == DUV_INVALID_ARGUMENT, "LCHARGetInt(\"abc\") did not fail");
    check(strstr(logged, "DUV_INVALID_ARGUMENT") != NULL, "LCHARGetInt(\"abc\") logged something else");
    check(strstr(logged, "impostor") == NULL, "a log line has the program's DUV_rc2str in it");

    /* The path test turns backslashes into slashes before it looks. */
    int absolute = 0;
    check(pf_is_path_absolute("C:\\dir", &absolute) == DUV_SUCCESS && absolute == 1,
          "pf_is_path_absolute(\"C:\\dir\") did not see an absolute path");

    /* The list's slots hold the library's functions. */
    ArrayList* list = NULL;
    check(ArrayListCreate(&list) == DUV_SUCCESS, "ArrayListCreate failed");
    if (list) {
        uint32_t size = 1;
        check(list->getSize(list, &size) == DUV_SUCCESS && size == 0, "the getSize slot is the program's");
        size = 1;
        check(ArrayListGetSize(list, &size) == DUV_SUCCESS && size == 0, "ArrayListGetSize reached the program's");
        ArrayListDestroy(list);
    }

    check(impostorCalls == 0, "the library called the program's functions");
    PLogShutdown();
    if (failures == 0) puts("interpose: ok");
    return failures == 0 ? 0 : 1;
}
