#include "tool.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace duv_tool {

void ReportFileError(const char* name, const char* what, DUV_ReturnCode code, int err) {
    if (err != 0) {
        pfprintf(stderr, "duv: %s: %s: %s (%s)\n", name, what, strerror(err), DUV_rc2str(code));
    } else {
        pfprintf(stderr, "duv: %s: %s (%s)\n", name, what, DUV_rc2str(code));
    }
}

int ReportUsageError(const char* command, const char* format, ...) {
    if (command) {
        pfprintf(stderr, "duv: %s: ", command);
    } else {
        pfprintf(stderr, "duv: ");
    }
    va_list args;
    va_start(args, format);
    pvfprintf(stderr, format, args);
    va_end(args);
    pfprintf(stderr, "\n");
    if (command) {
        pfprintf(stderr, "Try 'duv %s --help'.\n", command);
    } else {
        pfprintf(stderr, "Try 'duv --help'.\n");
    }
    return kExitUsage;
}

int ReportBadOption(const char* command, int result, int optopt, const char* text) {
    if (result == ':') return ReportUsageError(command, "option '%s' needs a value", text);
    // getopt_long names a known long option given a value it does not take
    // by its short letter; the user wrote the long name.
    if (strncmp(text, "--", 2) == 0) {
        const char* equals = strchr(text, '=');
        if (optopt != 0 && equals) {
            return ReportUsageError(command, "option '%.*s' takes no value",
                                    static_cast<int>(equals - text), text);
        }
        return ReportUsageError(command, "unknown option '%s'", text);
    }
    if (optopt != 0) return ReportUsageError(command, "unknown option '-%c'", optopt);
    return ReportUsageError(command, "unknown option '%s'", text);
}

const char* InputName(const char* argument) {
    return strcmp(argument, "-") == 0 ? "standard input" : argument;
}

PFile* OpenInput(const char* argument) {
    errno = 0;
    PFile* file = strcmp(argument, "-") == 0 ? stdin : pfopen(argument, "rb");
    if (!file) ReportFileError(InputName(argument), "cannot open", DUV_OPEN_ERROR, errno);
    return file;
}

void CloseInput(PFile* file) {
    if (file != stdin) pfclose(file);
}

void PrintText(const char* text) { pfprintf(stdout, "%s", text); }

int FinishOutput(int status) {
    errno = 0;
    if (pfflush(stdout) != 0 || pferror(stdout)) {
        ReportFileError("standard output", "cannot write", DUV_WRITE_ERROR, errno);
        return kExitDataError;
    }
    return status;
}

// ---- Progress ---------------------------------------------------------

namespace {

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

constexpr double kProgressDelay = 1.0;     // seconds before the first report
constexpr double kProgressInterval = 0.2;  // seconds between reports
constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

Progress::Progress(const char* name, int64_t total)
    : name_(name), total_(total), enabled_(isatty(STDERR_FILENO) == 1), start_(Now()) {}

Progress::~Progress() {
    if (shown_) {
        pfprintf(stderr, "\r\033[K");
        pfflush(stderr);
    }
}

void Progress::Update(uint64_t done) {
    if (!enabled_) return;
    const double now = Now();
    if (now - start_ < kProgressDelay || now - last_ < kProgressInterval) return;
    last_ = now;
    shown_ = true;
    const double mib = static_cast<double>(done) / kMiB;
    if (total_ > 0) {
        const double percent = 100.0 * static_cast<double>(done) / static_cast<double>(total_);
        pfprintf(stderr, "\rduv: %s: %.1f of %.1f MiB (%.0f%%)\033[K", name_, mib,
                 static_cast<double>(total_) / kMiB, percent);
    } else {
        pfprintf(stderr, "\rduv: %s: %.1f MiB\033[K", name_, mib);
    }
    pfflush(stderr);
}

// ---- Replacement ------------------------------------------------------

namespace {

// The temporary file being written, for the signal handler to remove. One
// replacement is open at a time.
std::atomic<const char*> pendingTemp{nullptr};

extern "C" void RemovePendingAndDie(int sig) {
    const char* temp = pendingTemp.load();
    if (temp) unlink(temp);
    signal(sig, SIG_DFL);
    raise(sig);
}

void CatchInterrupts() {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = RemovePendingAndDie;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

// Longest part of the target's name kept in the temporary name, so that the
// temporary name stays within the usual 255-byte limit.
constexpr size_t kMaxBaseInTemp = 200;

// "<dir>/.<base>.duv-XXXXXX" for the target "<dir>/<base>".
char* TempTemplate(const char* target) {
    const char* slash = strrchr(target, '/');
    const size_t dirLength = slash ? static_cast<size_t>(slash - target) + 1 : 0;
    const char* base = target + dirLength;
    size_t baseLength = strlen(base);
    if (baseLength > kMaxBaseInTemp) baseLength = kMaxBaseInTemp;
    static const char kSuffix[] = ".duv-XXXXXX";
    char* temp = static_cast<char*>(malloc(dirLength + 1 + baseLength + sizeof kSuffix));
    if (!temp) return nullptr;
    char* p = temp;
    memcpy(p, target, dirLength);
    p += dirLength;
    *p++ = '.';
    memcpy(p, base, baseLength);
    p += baseLength;
    memcpy(p, kSuffix, sizeof kSuffix);
    return temp;
}

}  // namespace

Replacement::~Replacement() {
    Discard();
    free(target_);
}

void Replacement::Discard() {
    if (stream_) {
        pfclose(stream_);
        stream_ = nullptr;
    }
    if (temp_) {
        pendingTemp.store(nullptr);
        unlink(temp_);
        free(temp_);
        temp_ = nullptr;
    }
}

bool Replacement::Open(const char* target, const char* display, mode_t mode, uid_t owner,
                       gid_t group) {
    display_ = display;
    target_ = strdup(target);
    temp_ = target_ ? TempTemplate(target) : nullptr;
    if (!temp_) {
        ReportFileError(display, "cannot create a temporary file", DUV_OUT_OF_MEMORY, 0);
        return false;
    }
    CatchInterrupts();
    const int fd = mkstemp(temp_);
    if (fd < 0) {
        const int err = errno;
        free(temp_);
        temp_ = nullptr;
        ReportFileError(display, "cannot create a temporary file beside it", DUV_OPEN_ERROR, err);
        return false;
    }
    pendingTemp.store(temp_);
    // Keep the owner and group of the file being replaced where the process
    // may; where it may not, the new file is simply the caller's.
    if (fchown(fd, owner, group) != 0) errno = 0;
    // mkstemp makes the file private; give it the mode the result should
    // have, after the owner, since a change of owner may clear set-id bits.
    if (fchmod(fd, mode) != 0 || !(stream_ = fdopen(fd, "wb"))) {
        const int err = errno;
        if (!stream_) close(fd);
        ReportFileError(display, "cannot prepare the temporary file", DUV_OPEN_ERROR, err);
        Discard();
        return false;
    }
    return true;
}

bool Replacement::Commit() {
    errno = 0;
    if (PFileFlush(stream_) != DUV_SUCCESS) {
        ReportFileError(display_, "cannot write", DUV_FLUSH_ERROR, errno);
        Discard();
        return false;
    }
    if (fsync(fileno(stream_)) != 0) {
        ReportFileError(display_, "cannot write", DUV_FLUSH_ERROR, errno);
        Discard();
        return false;
    }
    pfclose(stream_);
    stream_ = nullptr;
    if (rename(temp_, target_) != 0) {
        ReportFileError(display_, "cannot replace", DUV_WRITE_ERROR, errno);
        Discard();
        return false;
    }
    pendingTemp.store(nullptr);
    free(temp_);
    temp_ = nullptr;
    // Make the rename itself durable; a failure here loses nothing written.
    char* slash = strrchr(target_, '/');
    const char* dir = ".";
    if (slash) {
        *slash = '\0';
        dir = slash == target_ ? "/" : target_;
    }
    const int dirFd = open(dir, O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    if (slash) *slash = '/';
    return true;
}

}  // namespace duv_tool
