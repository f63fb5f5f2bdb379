// SPDX-License-Identifier: MIT
#include "tool.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "platform.h"

namespace duv_tool {

// Callers pass 0 as err when no system error lies behind the failure; only the library's own code
// is then printed. Where err comes from errno, they clear errno before the call that may fail, so
// a stale value is not blamed.
void ReportFileError(const char* name, const char* what, DUV_ReturnCode code, int err) {
    if (err != 0) {
        pfprintf(stderr, "duv: %s: %s: %s (%s)\n", name, what, strerror(err), DUV_rc2str(code));
    } else {
        pfprintf(stderr, "duv: %s: %s (%s)\n", name, what, DUV_rc2str(code));
    }
}

// Returns kExitUsage so that a caller can report and leave in one statement. The format carries no
// newline, since one is added here; a null command points to the general help.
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
    // getopt_long names a known long option given a value it does not take
    // by its short letter; the user wrote the long name. It returns '?' for
    // it in glibc and ':' in the BSD getopt of mingw-w64, so the value
    // written with '=' decides, before ':' is read as a missing value.
    const bool isLong = strncmp(text, "--", 2) == 0;
    const char* equals = isLong ? strchr(text, '=') : nullptr;
    // A nonzero optopt tells a known option from an unknown one: "--help=1" arrives with 'h' and
    // is reported as '--help', cut at the '='. An unknown "--foo=1" leaves optopt at zero and
    // falls through to be shown whole.
    if (optopt != 0 && equals) {
        return ReportUsageError(command, "option '%.*s' takes no value",
                                static_cast<int>(equals - text), text);
    }
    if (result == ':') return ReportUsageError(command, "option '%s' needs a value", text);
    if (isLong) return ReportUsageError(command, "unknown option '%s'", text);
    if (optopt != 0) return ReportUsageError(command, "unknown option '-%c'", optopt);
    return ReportUsageError(command, "unknown option '%s'", text);
}

const char* InputName(const char* argument) {
    return strcmp(argument, "-") == 0 ? "standard input" : argument;
}

// Reports its own failure, so a caller that gets null only has to leave. With a null ifDirectory,
// a directory is reported like any other file that cannot be opened.
PFile* OpenInput(const char* argument, const char* ifDirectory, bool withoutWaiting) {
    errno = 0;
    PFile* file = strcmp(argument, "-") == 0 ? stdin : platform::OpenInput(argument, withoutWaiting);
    if (file) return file;
    if (errno == EISDIR && ifDirectory) {
        ReportFileError(argument, ifDirectory, DUV_INVALID_ARGUMENT, 0);
    } else {
        ReportFileError(InputName(argument), "cannot open", DUV_OPEN_ERROR, errno);
    }
    return nullptr;
}

void CloseInput(PFile* file) {
    if (file != stdin) pfclose(file);
}

void PrintText(const char* text) { pfprintf(stdout, "%s", text); }

// Output is buffered, so a full disk may show only at this flush; the stream's error flag catches
// a write that failed earlier. Either one overrides the status passed in, even a success.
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

constexpr double kProgressDelay = 1.0;     // seconds before the first report
constexpr double kProgressInterval = 0.2;  // seconds between reports
constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

// The name is kept as a pointer and must outlive this object.
Progress::Progress(const char* name, int64_t total)
    : name_(name),
      total_(total),
      enabled_(platform::IsProgressTerminal(stderr)),
      start_(platform::MonotonicSeconds()) {}

Progress::~Progress() {
    if (shown_) {
        pfprintf(stderr, "\r\033[K");
        pfflush(stderr);
    }
}

void Progress::Update(uint64_t done) {
    if (!enabled_) return;
    const double now = platform::MonotonicSeconds();
    // After a report at 1.05 s, a call at 1.15 s is dropped and one at 1.30 s prints.
    if (now - start_ < kProgressDelay || now - last_ < kProgressInterval) return;
    last_ = now;
    shown_ = true;
    const double mib = static_cast<double>(done) / kMiB;
    // The total is -1 for a pipe and can be 0 for an empty file; neither gives a percentage, and
    // the test also keeps zero out of the division. With 3 of 12 MiB done the line reads "3.0 of
    // 12.0 MiB (25%)".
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

// Longest part of the target's name kept in the temporary name, so that the
// temporary name stays within the usual 255-byte limit.
constexpr size_t kMaxBaseInTemp = 200;

// "<dir>/.<base>.duv-XXXXXX" for the target "<dir>/<base>".
char* TempTemplate(const char* target) {
    const char* base = platform::BaseName(target);
    // The directory part keeps its separator, so the temporary file lands beside the target and
    // the rename stays within one directory. For "out/data.bin" the lengths are 4 and 8, giving
    // "out/.data.bin.duv-XXXXXX".
    const size_t dirLength = static_cast<size_t>(base - target);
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
    // Copies the terminator too. The six X must end the name, because CreateTemporary overwrites
    // its last six characters.
    memcpy(p, kSuffix, sizeof kSuffix);
    return temp;
}

}  // namespace

Replacement::~Replacement() {
    Discard();
    free(target_);
}

// Does nothing after a successful Commit, which leaves both pointers null.
void Replacement::Discard() {
    if (stream_) {
        pfclose(stream_);
        stream_ = nullptr;
    }
    if (temp_) {
        // On Windows the interrupt handler holds this very pointer, so it must be forgotten before
        // the memory is freed.
        platform::ForgetTemporary();
        platform::RemoveFile(temp_);
        free(temp_);
        temp_ = nullptr;
    }
}

bool Replacement::Open(const char* target, const char* display, const platform::FileKeep& keep) {
    display_ = display;
    keep_ = keep;
    target_ = strdup(target);
    temp_ = target_ ? TempTemplate(target) : nullptr;
    if (!temp_) {
        ReportFileError(display, "cannot create a temporary file", DUV_OUT_OF_MEMORY, 0);
        return false;
    }
    errno = 0;
    stream_ = platform::CreateTemporary(temp_, keep);
    if (!stream_) {
        // Saved first, as free may change errno. Clearing temp_ keeps Discard from removing a file
        // of that name that this object did not create.
        const int err = errno;
        free(temp_);
        temp_ = nullptr;
        ReportFileError(display, "cannot create a temporary file beside it", DUV_OPEN_ERROR, err);
        return false;
    }
    return true;
}

bool Replacement::Commit() {
    errno = 0;
    // The order matters: buffered bytes go to the system first, then SyncTemporary forces them to
    // disk and, on Windows, lifts the removal mark. With the mark still set, the close below would
    // delete the finished file.
    if (PFileFlush(stream_) != DUV_SUCCESS || !platform::SyncTemporary(stream_)) {
        ReportFileError(display_, "cannot write", DUV_FLUSH_ERROR, errno);
        Discard();
        return false;
    }
    pfclose(stream_);
    stream_ = nullptr;
    if (!platform::ReplaceWith(temp_, target_, keep_)) {
        ReportFileError(display_, "cannot replace", DUV_WRITE_ERROR, errno);
        Discard();
        return false;
    }
    // Forgotten only once the rename is done, so an interrupt before it still removes the
    // temporary file.
    platform::ForgetTemporary();
    free(temp_);
    temp_ = nullptr;
    return true;
}

}  // namespace duv_tool
