// The platform layer on POSIX systems.
#include "platform.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duv_tool {

// ---- Reading one file in parallel parts ------------------------------------

bool RegularFileSize(PFile* file, uint64_t* size) {
    struct stat st;
    // On false, *size is left untouched, and errno tells something only if fstat itself failed; a
    // pipe or directory returns false without setting it.
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool ReadFileAt(PFile* file, void* buffer, size_t count, uint64_t offset, size_t* done) {
    // Where off_t has 32 bits, an offset past it would wrap around.
    constexpr uint64_t kMostOffset = sizeof(off_t) == 4 ? 0x7FFFFFFFu : 0x7FFFFFFFFFFFFFFFu;
    // With a 32-bit off_t, 0x7FFFFFFF still passes, while 0x80000000 would turn negative in the
    // cast below.
    if (offset > kMostOffset) {
        errno = EOVERFLOW;
        return false;
    }
    for (;;) {
        // pread leaves the descriptor's own position alone, so threads can share it. It may return
        // fewer bytes than count, and 0 at the end of the file counts as success.
        const ssize_t n = pread(fileno(file), buffer, count, static_cast<off_t>(offset));
        if (n >= 0) {
            *done = static_cast<size_t>(n);
            return true;
        }
        if (errno != EINTR) return false;
    }
}

unsigned UsableProcessorCount() {
#if defined(__linux__)
    // The affinity mask, so that a run under taskset uses what it was given.
    cpu_set_t set;
    // The call fails if the kernel's mask is larger than cpu_set_t; the count of online processors
    // then serves instead.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1;
}

namespace {

// pthread_create passes one pointer, so each thread gets its arguments through its own slot of
// this struct.
struct PartThread {
    pthread_t thread;
    void (*work)(void*, unsigned);
    void* context;
    unsigned part;
    bool started;
};

void* RunPartThread(void* arg) {
    auto* t = static_cast<PartThread*>(arg);
    t->work(t->context, t->part);
    return nullptr;
}

}  // namespace

void RunParts(unsigned count, void (*work)(void* context, unsigned part), void* context) {
    auto* threads = static_cast<PartThread*>(calloc(count, sizeof(PartThread)));
    for (unsigned i = 1; threads && i < count; ++i) {
        threads[i] = PartThread{{}, work, context, i, false};
        // Written by the calling thread while the new one may already run, which is harmless
        // because RunPartThread never reads started.
        threads[i].started = pthread_create(&threads[i].thread, nullptr, RunPartThread, &threads[i]) == 0;
    }
    work(context, 0);
    for (unsigned i = 1; i < count; ++i) {
        // If part 2 of 4 failed to start, this joins 1, runs 2 here, then joins 3. Without the
        // array, every part runs here in turn.
        if (threads && threads[i].started) {
            pthread_join(threads[i].thread, nullptr);
        } else {
            work(context, i);
        }
    }
    // Only after the joins, since running threads read their slots.
    free(threads);
}

}  // namespace duv_tool
