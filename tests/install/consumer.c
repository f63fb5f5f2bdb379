/* SPDX-License-Identifier: MIT */
/* A C11 program built against an installed copy of the library alone,
 * through pkg-config: the headers are found under both spellings, the short
 * names stay off the include path, and the calls resolve in the installed
 * library. */
#include <stdio.h>
#include <string.h>

/* The module header first, so that its own includes are found from there. */
#include <DUV_Portable/phashtable.h>
#include <DUV_Portable.h>

#if defined(__has_include)
#if __has_include(<DUV_ReturnCode.h>)
#error "the include path reaches the headers' short names"
#endif
#endif

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "consumer.c: failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    PHashTable* table = NULL;
    ArrayList* list = NULL;
    void* value = NULL;
    uint32_t size = 0;
    char text[] = "  Mixed Case  ";

    check(strcmp(DUV_rc2str(DUV_INVALID_ARGUMENT), "DUV_INVALID_ARGUMENT") == 0, "DUV_rc2str");
    check(pcrcComputeData("123456789", 9) == 0x0376E6E7u, "pcrcComputeData check value");

    check(PHashTableCreate(NULL, NULL, &table) == DUV_SUCCESS, "PHashTableCreate");
    check(PHashTablePutValue(table, "key", "value", NULL) == DUV_SUCCESS, "PHashTablePutValue");
    check(PHashTableGetValue(table, "key", &value) == DUV_SUCCESS && strcmp(value, "value") == 0, "PHashTableGetValue");
    PHashTableDestroy(table);

    check(ArrayListCreate(&list) == DUV_SUCCESS, "ArrayListCreate");
    check(list->add(list, text) == DUV_SUCCESS, "add slot");
    check(ArrayListGetSize(list, &size) == DUV_SUCCESS && size == 1, "ArrayListGetSize");
    ArrayListDestroy(list);

    check(lstrtrim(text) == DUV_SUCCESS && lstrupr(text) == DUV_SUCCESS && strcmp(text, "MIXED CASE") == 0,
          "lstrtrim and lstrupr");

    /* The headers it was built with name the library it loaded. */
    check(DUV_PortableVersion() == DUV_PORTABLE_VERSION, "DUV_PortableVersion");
    check(strcmp(DUV_PortableVersionString(), DUV_PORTABLE_VERSION_STRING) == 0, "DUV_PortableVersionString");

    if (failures == 0) printf("C consumer: ok\n");
    return failures == 0 ? 0 : 1;
}
