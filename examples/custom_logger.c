/* SPDX-License-Identifier: MIT */
/* custom_logger: a logger of the program's own, installed with PLogInit.
 *
 * The log facility calls the three slots of a PLogger with the record
 * itself, so a logger finds its own state through the data word. This one
 * numbers every line and writes it to standard output with a tag. */
#include <stdarg.h>
#include <stdio.h>

#include <DUV_Portable.h>

typedef struct {
    FILE* out;
    const char* tag;
    unsigned lines;
    int destroyed;
} TaggedLog;

/* The facility hands over each whole line, newline included, as the value
 * of "%s"; a logger may still format anything it is given. */
static int taggedPrintf(PLogger* self, const LCHAR* format, ...) {
    TaggedLog* log = self->data;
    va_list args;
    int written;
    fprintf(log->out, "[%s %u] ", log->tag, ++log->lines);
    va_start(args, format);
    written = vfprintf(log->out, format, args);
    va_end(args);
    /* A result of 0 tells the facility to return the flush slot's code. */
    return written < 0 ? written : 0;
}

static DUV_ReturnCode taggedFlush(PLogger* self) {
    TaggedLog* log = self->data;
    return fflush(log->out) == 0 ? DUV_SUCCESS : DUV_FLUSH_ERROR;
}

/* Called once, by PLogShutdown: the record lives in main, so there is
 * nothing to free; a heap-allocated logger would free itself here. */
static void taggedDestroy(PLogger* self) {
    TaggedLog* log = self->data;
    log->destroyed = 1;
}

int main(void) {
    TaggedLog state = {NULL, "example", 0, 0};
    PLogger logger;
    int32_t rc;
    state.out = stdout;
    logger.printf = taggedPrintf;
    logger.flush = taggedFlush;
    logger.destroy = taggedDestroy;
    logger.data = &state;

    rc = PLogInit(&logger, 1);
    if (rc != DUV_SUCCESS) {
        fprintf(stderr, "PLogInit: %s\n", DUV_rc2str(rc));
        return 1;
    }

    /* A message of the program's own... */
    rc = PLogMessage("starting with %d items", 3);
    printf("PLogMessage gave %s\n", DUV_rc2str(rc));

    /* ...and a failure that the library itself writes to the log. */
    rc = ArrayListAdd(NULL, NULL);
    printf("ArrayListAdd(NULL) gave %s\n", DUV_rc2str(rc));

    /* The facility owns the logger until shutdown destroys it. */
    PLogShutdown();
    printf("%u lines logged, destroyed: %s\n", state.lines, state.destroyed ? "yes" : "no");

    /* With no logger installed, PLogError falls back to standard error. */
    PLogError("back on standard error");
    return state.lines == 2 && state.destroyed ? 0 : 1;
}
