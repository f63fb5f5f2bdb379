/* SPDX-License-Identifier: MIT */
/* A C11 caller of every exported function: proves that the public headers
 * are C, that the symbols link from C, and that the basic calls behave. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "DUV_Portable.h"

/* The C library removes files; an empty directory goes by the system's call. */
#if defined(_WIN32)
#include <direct.h>
#define remove_dir _rmdir
#else
#include <unistd.h>
#define remove_dir rmdir
#endif

/* Counts failed checks over the whole run. It sits at file scope because CHECK expands to an
   increment of it in each test function. */
static int failures = 0;

/* The condition is evaluated once, so it may hold calls with side effects. A failure is counted
   and the function carries on, so later checks run on whatever state the failed one left. The
   do/while wrapper makes the macro a single statement that still takes its semicolon. */
#define CHECK(cond) \
    do { \
        if (!(cond)) { \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures; \
        } \
    } while (0)

/* Returning 0 matters: logIt then takes the flush function's result as its own, which is how
   PLogError and PLogMessage come to give DUV_SUCCESS below. */
static int quietPrintf(PLogger* self, const LCHAR* format, ...) {
    (void)self;
    (void)format;
    return 0;
}

static DUV_ReturnCode quietFlush(PLogger* self) {
    (void)self;
    return DUV_SUCCESS;
}

/* Nothing is freed, as the logger is a local of the test. The function must still exist, because
   PLogShutdown calls destroy without testing it for NULL. */
static void quietDestroy(PLogger* self) {
    (void)self;
}

/* PFileVfprintf takes a va_list, which only a variadic function can build, hence this wrapper. The
   result is held in rc so that va_end runs before the return. */
static DUV_ReturnCode vprintTo(PFile* f, int32_t* n, const LCHAR* format, ...) {
    va_list args;
    DUV_ReturnCode rc;
    va_start(args, format);
    rc = PFileVfprintf(f, n, format, args);
    va_end(args);
    return rc;
}

static int32_t vprintToThin(PFile* f, const LCHAR* format, ...) {
    va_list args;
    int32_t n;
    va_start(args, format);
    n = pvfprintf(f, format, args);
    va_end(args);
    return n;
}

static void returnCodesAndLog(void) {
    /* PLogInit keeps this pointer rather than a copy, so the logger has to stay alive until
       PLogShutdown, within this same function. */
    PLogger quiet = {quietPrintf, quietFlush, quietDestroy, NULL};
    PLogger* fileLogger = NULL;
    int flag = -1;
    int32_t level = -1;
    CHECK(strcmp(DUV_rc2str(DUV_INVALID_ARGUMENT), "DUV_INVALID_ARGUMENT") == 0);
    CHECK(PLogInit(&quiet, 3) == DUV_SUCCESS);
    CHECK(PLogIsInitialized(&flag) == DUV_SUCCESS && flag == 1);
    CHECK(PLogIsLocked(&flag) == DUV_SUCCESS && flag == 0);
    CHECK(PLogGetLevel(&level) == DUV_SUCCESS && level == 3);
    CHECK(PLogSetLevel(4) == DUV_SUCCESS);
    CHECK(PLogSetFormat() == DUV_SUCCESS);
    CHECK(PLogCreateCircularFileLogger() == DUV_NOT_SUPPORTED);
    CHECK(PLogError("%s", "quiet") == DUV_SUCCESS);
    /* Must come before the shutdown: without an installed logger PLogMessage returns
       DUV_INVALID_STATE, while PLogError would write to stderr. */
    CHECK(PLogMessage("%d", 1) == DUV_SUCCESS);
    CHECK(PLogShutdown() == DUV_SUCCESS);
    /* This logger is created but not installed, so the caller destroys it. Its destroy function
       flushes stdout and frees the logger but leaves the stream open. */
    CHECK(PLogCreateFileLogger(stdout, &fileLogger) == DUV_SUCCESS);
    fileLogger->destroy(fileLogger);
}

static void streamsAndPaths(void) {
    const char* path = "c_api_stream.tmp";
    /* Binary mode keeps each newline one byte on Windows too, which the position check below
       relies on. */
    PFile* f = pfopen(path, "w+b");
    LCHAR line[16];
    LCHAR* got = NULL;
    int32_t c = 0;
    int flag = 0;
    long position = 0;
    size_t count = 3;
    int32_t printed = 0;
    LCHAR winPath[] = "C:\\dir";
    LCHAR cwd[4096];
    uint32_t cwdSize = sizeof cwd;
    CHECK(f != NULL);
    CHECK(PFileWrite(f, "ab\n", 1, &count) == DUV_SUCCESS);
    CHECK(pfwrite("cd\n", 1, 3, f) == 3);
    CHECK(vprintTo(f, &printed, "%d\n", 7) == DUV_SUCCESS && printed == 2);
    CHECK(vprintToThin(f, "%d\n", 8) == 2);
    CHECK(pfprintf(f, "%s", "e") == 1);
    CHECK(PFileFlush(f) == DUV_SUCCESS && pfflush(f) == 0);
    /* The writes add up to 3 + 3 + 2 + 2 + 1 = 11 bytes: "ab\n", "cd\n", "7\n", "8\n" and "e". */
    CHECK(PFileGetPosition(f, &position) == DUV_SUCCESS && position == 11);
    CHECK(pftell(f) == 11);
    /* C requires a seek or flush between writing and reading one stream; this one also goes back
       to the start. */
    CHECK(PFileSeek(f, 0, SEEK_SET) == DUV_SUCCESS);
    CHECK(PFileFgets(f, line, sizeof line, &got) == DUV_SUCCESS && got == line);
    CHECK(pfgets(line, sizeof line, f) == line && strcmp(line, "cd\n") == 0);
    CHECK(PFileFgetc(f, &c) == DUV_SUCCESS && c == '7');
    CHECK(pfgetc(f) == '\n');
    count = sizeof line;
    /* Two lines and "7\n" are consumed by now, so "8\n" and "e" remain. The count goes in as the
       16 items wanted and comes back as the 3 read; this short read is what sets the end-of-file
       flag tested next. */
    CHECK(PFileRead(f, line, 1, &count) == DUV_SUCCESS && count == 3);
    CHECK(pfread(line, 1, sizeof line, f) == 0);
    CHECK(PFileIsEOF(f, &flag) == DUV_SUCCESS && flag == 1 && pfeof(f) == 1);
    CHECK(PFileIsErrorSet(f, &flag) == DUV_SUCCESS && flag == 0 && pferror(f) == 0);
    CHECK(PFileClearError(f) == DUV_SUCCESS);
    pclearerr(f);
    CHECK(pfseek(f, 0, SEEK_END) == 0 && prewind(f) == 0);
    CHECK(PFileClose(f) == DUV_SUCCESS);
    f = pfopen(path, "rb");
    CHECK(f != NULL && pfclose(f) == 0);
    remove(path);

    /* Converted in place, so winPath is an array and not a pointer to a literal. The next check
       uses the converted text. */
    CHECK(pf_convert_backslashes_to_forwardslashes(winPath) == DUV_SUCCESS && strcmp(winPath, "C:/dir") == 0);
    CHECK(pf_is_path_absolute(winPath, &flag) == DUV_SUCCESS && flag == 1);
    CHECK(pf_make_dir("c_api_dir.tmp") == DUV_SUCCESS);
    CHECK(pf_change_dir("c_api_dir.tmp") == DUV_SUCCESS);
    CHECK(pf_get_cwd(cwd, &cwdSize) == DUV_SUCCESS);
    /* Step out before removing: the relative name resolves from the parent, and Windows refuses to
       remove a current directory. */
    CHECK(pf_change_dir("..") == DUV_SUCCESS);
    remove_dir("c_api_dir.tmp");
}

static void lists(void) {
    ArrayList* list = NULL;
    ArrayList* copy = NULL;
    int x = 1, y = 2, found = 0;
    uint32_t size = 0;
    void* element = NULL;
    CHECK(ArrayListCreate(&list) == DUV_SUCCESS);
    CHECK(ArrayListCreateWithCapacity(&copy, 2) == DUV_SUCCESS);
    CHECK(ArrayListAdd(list, &x) == DUV_SUCCESS);
    CHECK(ArrayListInsertAt(list, 0, &y) == DUV_SUCCESS);
    CHECK(ArrayListContains(list, &x, &found) == DUV_SUCCESS && found == 1);
    CHECK(ArrayListGetSize(list, &size) == DUV_SUCCESS && size == 2);
    CHECK(ArrayListGet(list, 0, &element) == DUV_SUCCESS && element == &y);
    /* The list goes from [y, x] to [x, x]. With the duplicate, Remove must take out just one x for
       RemoveAtIndex to still find an element at 0. */
    CHECK(ArrayListSet(list, 0, &x) == DUV_SUCCESS);
    CHECK(ArrayListClone(list, copy) == DUV_SUCCESS);
    CHECK(ArrayListRemove(list, &x) == DUV_SUCCESS);
    CHECK(ArrayListRemoveAtIndex(list, 0) == DUV_SUCCESS);
    CHECK(ArrayListRemoveAll(copy) == DUV_SUCCESS);

    CHECK(ArrayList_Add(list, &x) == DUV_SUCCESS);
    /* Index 1 equals the size here, so this insertion appends. The size of 2 checked below also
       shows that the removals above had emptied the list. */
    CHECK(ArrayList_InsertAt(list, 1, &y) == DUV_SUCCESS);
    CHECK(ArrayList_Contains(list, &y, &found) == DUV_SUCCESS && found == 1);
    CHECK(ArrayList_GetSize(list, &size) == DUV_SUCCESS && size == 2);
    CHECK(ArrayList_Get(list, 1, &element) == DUV_SUCCESS && element == &y);
    CHECK(ArrayList_Set(list, 1, &x) == DUV_SUCCESS);
    CHECK(ArrayList_Clone(list, copy) == DUV_SUCCESS);
    CHECK(ArrayList_Remove(list, &x) == DUV_SUCCESS);
    CHECK(ArrayList_RemoveAtIndex(list, 0) == DUV_SUCCESS);
    CHECK(ArrayList_RemoveAll(copy) == DUV_SUCCESS);
    CHECK(ArrayList_Destroy(copy) == DUV_SUCCESS);
    CHECK(ArrayListDestroy(list) == DUV_SUCCESS);
}

static void tables(void) {
    PHashTable* table = NULL;
    PHashTableEntry* entry = NULL;
    PHashTableEntry* next = NULL;
    const void* key = NULL;
    void* value = NULL;
    uint32_t size = 0;
    int exists = 0;
    int one = 1, two = 2;
    /* The two NULLs select the default string hash and strcmp. The threshold is 11 * 0.75 = 8.25,
       cut to 8, so two entries cause no growth. */
    PHashTableArgs args = {11, 0.75f, NULL, NULL};
    CHECK(PHashTableCreate(&args, NULL, &table) == DUV_SUCCESS);
    /* The table stores the key pointer, not a copy; a literal outlives it. A new key reports NULL
       as its old value. */
    CHECK(PHashTablePutValue(table, "a", &one, &value) == DUV_SUCCESS && value == NULL);
    CHECK(PHashTablePutValue(table, "b", &two, NULL) == DUV_SUCCESS);
    CHECK(PHashTableGetSize(table, &size) == DUV_SUCCESS && size == 2);
    CHECK(PHashTableGetValue(table, "a", &value) == DUV_SUCCESS && value == &one);
    CHECK(PHashTableContainsKey(table, "b", &exists) == DUV_SUCCESS && exists == 1);
    CHECK(PHashTableGetEntry(table, "a", &entry) == DUV_SUCCESS);
    CHECK(PHashTableEntryGetKeyValue(entry, &key, &value) == DUV_SUCCESS && value == &one);
    CHECK(PHashTableEntrySetValue(entry, &two, &value) == DUV_SUCCESS && value == &one);
    /* Order follows the buckets, not insertion, so the check does not say which key comes first. */
    CHECK(PHashTableEntryGetFirst(table, &entry) == DUV_SUCCESS && entry != NULL);
    next = entry;
    /* Advance before removing: removal puts the entry on the free list and reuses its nextEntry
       link, so stepping from it afterwards would leave the chain. */
    CHECK(PHashTableEntryAdvance(&next) == DUV_SUCCESS);
    CHECK(PHashTableEntryRemove(entry) == DUV_SUCCESS);
    /* Removing an absent key succeeds. value held &one until now, so NULL shows that it was
       written. */
    CHECK(PHashTableRemoveValue(table, "zz", &value) == DUV_SUCCESS && value == NULL);
    CHECK(PHashTableDestroy(table) == DUV_SUCCESS);
}

static void text(void) {
    LCHAR buffer[40] = "  Mixed Case  ";
    LCHAR target[16] = "ac";
    LCHAR tokens[] = " 12 x";
    LCHAR* end = NULL;
    uint32_t size = sizeof target;
    int32_t cmp = 1, i = 0;
    uint32_t u = 0;
    float f = 0.0f;
    int b = -1;
    CHECK(lstrtrim(buffer) == DUV_SUCCESS && strcmp(buffer, "Mixed Case") == 0);
    CHECK(lstrupr(buffer) == DUV_SUCCESS && strcmp(buffer, "MIXED CASE") == 0);
    CHECK(lstrlwr(buffer) == DUV_SUCCESS && strcmp(buffer, "mixed case") == 0);
    CHECK(lstrcasecmp(buffer, "MIXED CASE", &cmp) == DUV_SUCCESS && cmp == 0);
    CHECK(lstrreplace(buffer, ' ', '_') == DUV_SUCCESS && strcmp(buffer, "mixed_case") == 0);
    CHECK(lstrinsert("b", target, 1, &size) == DUV_SUCCESS && strcmp(target, "abc") == 0);
    /* The size is passed by address, so it is set afresh before each call, and to the buffer that
       call writes. */
    size = sizeof buffer;
    CHECK(lultostr(255u, buffer, &size, 16) == DUV_SUCCESS && strcmp(buffer, "ff") == 0);
    size = sizeof buffer;
    CHECK(litostr(-42, buffer, &size, 10) == DUV_SUCCESS && strcmp(buffer, "-42") == 0);
    /* 1.5 is exact in binary, so comparing with == is sound. */
    CHECK(lstrtof("1.5", &f) == DUV_SUCCESS && f == 1.5f);
    CHECK(lstrtoi("-17", &i, 10) == DUV_SUCCESS && i == -17);
    CHECK(lstrtoui("42", &u, 0) == DUV_SUCCESS && u == 42u);
    CHECK(lstrtob("yes", &b) == DUV_SUCCESS && b == 1);
    /* The leading blank is skipped, and end stops at the blank after 12. */
    CHECK(LCHARGetInt(tokens, &i, &end) == DUV_SUCCESS && i == 12 && *end == ' ');
    CHECK(isNumber("-12") == 1 && isNumber("1.0") == 0);
}

static void dataAndStubs(void) {
    unsigned char bytes[4] = {1, 2, 3, 4};
    PCPUTimer timer = NULL;
    uint32_t elapsed = 77;
    PTimeStamp a = {5, 0}, b = {4, 999};
    uint32_t crc = pcrcComputeData("1234", 4);
    /* Continuing from the CRC of "1234" over "56789" must give the same value as "123456789" in
       one go. The lengths leave out the terminators. */
    CHECK(pcrcUpdateData(crc, "56789", 5) == 0x0376E6E7u);
    CHECK(pcrcComputeString("123456789") == 0x0376E6E7u);
    swap_byte_order(bytes, 1, 4);
    CHECK(bytes[0] == 4 && bytes[3] == 1);
    CHECK(PCPUTimerCreate(&timer) == DUV_SUCCESS);
    CHECK(PCPUTimerStart(timer) == DUV_SUCCESS);
    CHECK(PCPUTimerStop(timer) == DUV_SUCCESS);
    /* The timer must succeed and leave the caller's variable alone, so elapsed keeps the 77 it
       started with. */
    CHECK(PCPUTimerGetElapsed(timer, &elapsed) == DUV_SUCCESS && elapsed == 77);
    CHECK(PCPUTimerReset(timer) == DUV_SUCCESS);
    CHECK(PCPUTimerDestroy(timer) == DUV_SUCCESS);
    /* (5 - 4) * 1000 + 0 - 999 = 1 millisecond. This has to precede PTimeStampSet, which zeroes
       the stamp. */
    CHECK(PTimeStampDiff(&a, &b) == 1);
    PTimeStampSet(&a);
    CHECK(a.seconds == 0 && a.milliseconds == 0);
    PSTACK_SIZE_INIT();
    CHECK(PSTACK_SIZE_GET() == 0);
    printGetLastErrorInternal();
}

int main(void) {
    returnCodesAndLog();
    streamsAndPaths();
    lists();
    tables();
    text();
    dataAndStubs();
    if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
    /* The count itself is not returned, because POSIX keeps only the low eight bits of an exit
       status and 256 failures would read as success. */
    return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
