// SPDX-License-Identifier: MIT
// The platform layer on POSIX systems.
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <limits>

namespace duv_tool::platform {

// ---- Standard streams, console, clock --------------------------------

// POSIX streams carry bytes as they are already.
void UseBinaryStandardStreams() {}

bool IsProgressTerminal(PFile* stream) {
    return isatty(fileno(stream)) == 1;
}

double MonotonicSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// ---- Files -----------------------------------------------------------

namespace {

FileKind KindOf(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return FileKind::kLink;
    return S_ISREG(st.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

void KeepOf(const struct stat& st, FileKeep* keep) {
    keep->mode = st.st_mode & 07777;
    keep->owner = st.st_uid;
    keep->group = st.st_gid;
}

}  // namespace

FileKind InspectName(const char* name, FileKeep* keep) {
    struct stat st;
    if (lstat(name, &st) != 0) return FileKind::kMissing;
    const FileKind kind = KindOf(st);
    if (kind == FileKind::kRegular) KeepOf(st, keep);
    return kind;
}

// stat, not realpath, decides where a link leads: realpath fails with
// ENOENT on a /proc link to a pipe or socket, which leads somewhere real.
FileKind FollowLink(const char* name, FileKeep* keep, char** path) {
    *path = nullptr;
    struct stat st;
    if (stat(name, &st) != 0) return FileKind::kMissing;
    const FileKind kind = KindOf(st);
    if (kind == FileKind::kRegular) {
        KeepOf(st, keep);
        *path = realpath(name, nullptr);
    }
    return kind;
}

FileKeep NewFileKeep() {
    const mode_t mask = umask(0);
    umask(mask);
    FileKeep keep;
    keep.mode = 0666 & ~mask;
    return keep;
}

// Standard input may come already read part-way: what is left counts.
bool InspectStream(PFile* stream, bool* regular, int64_t* size) {
    struct stat st;
    if (fstat(fileno(stream), &st) != 0) return false;
    *regular = S_ISREG(st.st_mode);
    *size = -1;
    if (!*regular) return true;
    const off_t offset = ftello(stream);
    if (offset < 0) return false;
    *size = st.st_size > offset ? static_cast<int64_t>(st.st_size - offset) : 0;
    return true;
}

namespace {

// O_NONBLOCK makes the open itself return at once; reads then wait as
// usual once it is cleared.
PFile* OpenWithoutWaiting(const char* name) {
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    PFile* file = nullptr;
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 || !(file = fdopen(fd, "rb"))) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return file;
}

}  // namespace

// A directory opens here as a stream whose reads fail; it is refused at the
// open instead, as on Windows, so that both report it alike.
PFile* OpenInput(const char* name, bool withoutWaiting) {
    PFile* file = withoutWaiting ? OpenWithoutWaiting(name) : pfopen(name, "rb");
    struct stat st;
    if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        pfclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

const char* BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// ---- Replacing a file ------------------------------------------------

namespace {

// The temporary file being written, for the signal handler to remove.
std::atomic<const char*> pendingTemp{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "a signal handler may use only lock-free atomics");

// The signals whose default ends the process and that another process, the
// terminal or the system may send at any moment. Those of a fault of the
// program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) are left
// to their defaults and to the sanitizers.
constexpr int kEndingSignals[] = {
    SIGHUP,
    SIGINT,
    SIGQUIT,
    SIGABRT,
    SIGPIPE,
    SIGALRM,
    SIGTERM,
    SIGUSR1,
    SIGUSR2,
    SIGXCPU,
    SIGXFSZ,
    SIGVTALRM,
    SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
};

template <typename Each>
void ForEachEndingSignal(Each each) {
    for (int sig : kEndingSignals) each(sig);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
#endif
}

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    ForEachEndingSignal([&](int sig) { sigaddset(&set, sig); });
    return set;
}

// A write to a closed pipe or past the file-size limit raises SIGPIPE or
// SIGXFSZ in the writer; that write then fails (EPIPE, EFBIG) and the
// failure is reported and cleaned up like any other. Only the same signal
// sent by another process ends the process.
bool SentByAnotherProcess(const siginfo_t* info) {
    return info && (info->si_code == SI_USER || info->si_code == SI_QUEUE) && info->si_pid != getpid();
}

extern "C" void RemovePendingAndEnd(int sig, siginfo_t* info, void*) {
    if ((sig == SIGPIPE || sig == SIGXFSZ) && !SentByAnotherProcess(info)) return;
    const char* temp = pendingTemp.exchange(nullptr);
    if (temp) unlink(temp);
    // Blocked while the handler runs, the signal raised again ends the
    // process as soon as it returns, as it would have without the handler.
    signal(sig, SIG_DFL);
    raise(sig);
}

// A signal the process was started with ignored stays ignored: under nohup
// or in a background job, a hangup or an interrupt must not end the swap.
void Catch(int sig) {
    struct sigaction action, inherited;
    if (sigaction(sig, nullptr, &inherited) != 0 || inherited.sa_handler == SIG_IGN) return;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = RemovePendingAndEnd;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    action.sa_mask = EndingSignals();
    sigaction(sig, &action, nullptr);
}

void CatchEndingSignalsOnce() {
    static bool caught = false;
    if (caught) return;
    ForEachEndingSignal(Catch);
    caught = true;
}

// mkstemp, and the handler told of its file before a signal can come: one
// that arrives in between waits until the handler knows what to remove.
int CreateKnownToTheHandler(char* nameTemplate) {
    CatchEndingSignalsOnce();
    const sigset_t ending = EndingSignals();
    sigset_t saved;
    sigprocmask(SIG_BLOCK, &ending, &saved);
    const int fd = mkstemp(nameTemplate);
    const int err = errno;
    if (fd >= 0) pendingTemp.store(nameTemplate);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = err;
    return fd;
}

// Makes the rename of an entry of the directory of target durable; a
// failure here loses nothing written.
void SyncDirectoryOf(const char* target) {
    const char* slash = strrchr(target, '/');
    char* dir = nullptr;
    if (slash) {
        const size_t length = slash == target ? 1 : static_cast<size_t>(slash - target);
        dir = strndup(target, length);
        if (!dir) return;
    }
    const int dirFd = open(dir ? dir : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    free(dir);
}

}  // namespace

PFile* CreateTemporary(char* nameTemplate, const FileKeep& keep) {
    const int fd = CreateKnownToTheHandler(nameTemplate);
    if (fd < 0) return nullptr;
    // Keep the owner and group of the file being replaced where the process
    // may; where it may not, the new file is simply the caller's.
    if (fchown(fd, keep.owner, keep.group) != 0) errno = 0;
    // mkstemp makes the file private; give it the mode the result should
    // have, after the owner, since a change of owner may clear set-id bits.
    PFile* stream = nullptr;
    if (fchmod(fd, keep.mode) != 0 || !(stream = fdopen(fd, "wb"))) {
        const int err = errno;
        close(fd);
        unlink(nameTemplate);
        ForgetTemporary();
        errno = err;
        return nullptr;
    }
    return stream;
}

bool SyncTemporary(PFile* stream) {
    return fsync(fileno(stream)) == 0;
}

// From the rename on, the signals that would remove the temporary wait, and
// they wait until the process ends: once renamed, the file is replaced, and
// a signal must neither remove what is now the target nor end the process
// with the status of a failure.
bool ReplaceWith(const char* temp, const char* target, const FileKeep&) {
    const sigset_t ending = EndingSignals();
    sigset_t saved;
    sigprocmask(SIG_BLOCK, &ending, &saved);
    if (rename(temp, target) != 0) {
        const int err = errno;
        sigprocmask(SIG_SETMASK, &saved, nullptr);
        errno = err;
        return false;
    }
    pendingTemp.store(nullptr);
    SyncDirectoryOf(target);
    return true;
}

void RemoveFile(const char* name) {
    unlink(name);
}

void ForgetTemporary() {
    pendingTemp.store(nullptr);
}

// SIGXFSZ by default would end the process with the temporary file still on
// disk; caught, it only makes the write past the limit fail with EFBIG.
void FailWritesPastFileSizeLimit() {
    Catch(SIGXFSZ);
}

// ---- Reading one file in parallel parts ------------------------------

// pread on one descriptor serves any number of threads at once.
struct FileAt {
    int fd;
};

FileAt* OpenFileAt(PFile* file) {
    auto* at = static_cast<FileAt*>(malloc(sizeof(FileAt)));
    if (!at) {
        errno = ENOMEM;
        return nullptr;
    }
    at->fd = fileno(file);
    return at;
}

void CloseFileAt(FileAt* at) {
    free(at);
}

bool ReadFileAt(FileAt* at, void* buffer, size_t count, uint64_t offset, size_t* done) {
    // An offset past what off_t holds would wrap around; that can only
    // happen where the build has no 64-bit file offsets.
    constexpr uint64_t kMostOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
    if (offset > kMostOffset) {
        errno = EOVERFLOW;
        return false;
    }
    for (;;) {
        const ssize_t n = pread(at->fd, buffer, count, static_cast<off_t>(offset));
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
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1;
}

namespace {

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
        threads[i].started = pthread_create(&threads[i].thread, nullptr, RunPartThread, &threads[i]) == 0;
    }
    work(context, 0);
    for (unsigned i = 1; i < count; ++i) {
        if (threads && threads[i].started) {
            pthread_join(threads[i].thread, nullptr);
        } else {
            work(context, i);
        }
    }
    free(threads);
}

}  // namespace duv_tool::platform
