/* SPDX-License-Identifier: MIT */
/* Preloaded into duv by the swap tests (swap_probe.h). It records, in order,
 * the calls that make a replacement durable: every fsync, the close of a
 * temporary file and every rename, each with the last component of the names
 * involved. On request it also disturbs them: an interrupt just before or
 * just after the rename, or a close of a temporary file that reports a
 * failure after closing it. Without its settings in the environment it only
 * passes the calls on. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* LastComponent(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash && slash[1] ? slash + 1 : path;
}

/* The last component of the name of what fd is open on, or "?". */
static void NameOfDescriptor(int fd, char* name, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, name, size - 1);
    if (n <= 0) {
        snprintf(name, size, "?");
        return;
    }
    name[n] = '\0';
    const char* base = LastComponent(name);
    memmove(name, base, strlen(base) + 1);
}

static int IsTemporary(const char* name) {
    return strstr(name, ".duv-") != NULL;
}

static int Setting(const char* name, const char* value) {
    const char* set = getenv(name);
    return set && strcmp(set, value) == 0;
}

/* One line "CALL NAME [NAME]" appended to the log, errno kept. */
static void Record(const char* call, const char* first, const char* second) {
    const char* log = getenv("DUV_SWAP_PROBE_LOG");
    if (!log) return;
    const int saved = errno;
    char line[1024];
    const int n = snprintf(line, sizeof line, "%s %s%s%s\n", call, first, second ? " " : "", second ? second : "");
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (n > 0 && write(fd, line, (size_t)n) < 0) errno = 0;
        close(fd);
    }
    errno = saved;
}

/* The definition that this one hides, into *function (of size bytes). */
static void Next(const char* name, void* function, size_t size) {
    void* next = dlsym(RTLD_NEXT, name);
    if (!next || size != sizeof next) abort();
    memcpy(function, &next, size);
}

int fsync(int fd) {
    static int (*next)(int);
    if (!next) Next("fsync", &next, sizeof next);
    char name[4096];
    NameOfDescriptor(fd, name, sizeof name);
    Record("fsync", name, NULL);
    return next(fd);
}

int fclose(FILE* stream) {
    static int (*next)(FILE*);
    if (!next) Next("fclose", &next, sizeof next);
    char name[4096];
    NameOfDescriptor(fileno(stream), name, sizeof name);
    const int rc = next(stream);
    if (!IsTemporary(name)) return rc;
    Record("fclose", name, NULL);
    if (Setting("DUV_SWAP_PROBE_FAIL_CLOSE", "1")) {
        errno = EIO;
        return EOF;
    }
    return rc;
}

int rename(const char* from, const char* to) {
    static int (*next)(const char*, const char*);
    if (!next) Next("rename", &next, sizeof next);
    Record("rename", LastComponent(from), LastComponent(to));
    if (Setting("DUV_SWAP_PROBE_INTERRUPT", "before")) kill(getpid(), SIGINT);
    const int rc = next(from, to);
    const int saved = errno;
    if (Setting("DUV_SWAP_PROBE_INTERRUPT", "after")) kill(getpid(), SIGINT);
    errno = saved;
    return rc;
}
