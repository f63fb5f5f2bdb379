// SPDX-License-Identifier: MIT
#include "tool.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform.h"

namespace duv_tool {

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Calls put(bytes, count) for the pieces of name escaped by rule, runs of
// bytes that need no escape passed whole.
template <typename Put>
void EscapeName(const char* name, NameRule rule, Put put) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char* run = name;
    for (const char* p = name;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool listed = c == '\\' || c == '\n' || c == '\r';
        if (c != '\0' && !listed && !(rule == NameRule::kMessage && IsControl(c))) continue;
        put(run, static_cast<size_t>(p - run));
        if (c == '\0') return;
        run = p + 1;
        if (listed) {
            const char escape[2] = {'\\', c == '\n' ? 'n' : c == '\r' ? 'r' : '\\'};
            put(escape, 2);
        } else {
            const char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
            put(escape, 4);
        }
    }
}

// One line for standard error, gathered so that it usually leaves in one
// write and cannot be cut by another message; a longer one goes in pieces.
class Message {
public:
    explicit Message(const char* start = "duv: ") { Text(start); }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    void Bytes(const char* bytes, size_t count) {
        if (used_ + count > sizeof buffer_) {
            Flush();
            if (count > sizeof buffer_) {
                pfwrite(bytes, 1, count, stderr);
                return;
            }
        }
        memcpy(buffer_ + used_, bytes, count);
        used_ += count;
    }
    void Text(const char* text) { Bytes(text, strlen(text)); }
    void Name(const char* name) {
        EscapeName(name, NameRule::kMessage, [this](const char* b, size_t n) { Bytes(b, n); });
    }
    // Ends the message with end ("\n" for a line) and writes it out.
    void End(const char* end) {
        Text(end);
        Flush();
        pfflush(stderr);
    }

private:
    void Flush() {
        if (used_ > 0) pfwrite(buffer_, 1, used_, stderr);
        used_ = 0;
    }

    char buffer_[1024];
    size_t used_ = 0;
};

}  // namespace

void WriteName(PFile* stream, const char* name, NameRule rule) {
    EscapeName(name, rule, [stream](const char* b, size_t n) { pfwrite(b, 1, n, stream); });
}

void ReportFileError(const char* name, const char* what, int err) {
    Message message;
    message.Name(name);
    message.Text(": ");
    message.Text(what);
    if (err != 0) {
        message.Text(": ");
        message.Text(strerror(err));
    }
    message.End("\n");
}

int ReportUsageError(const char* command, const char* format, ...) {
    // The text may quote an argument of any length.
    char small[512];
    char* text = small;
    va_list args;
    va_start(args, format);
    const int length = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length >= static_cast<int>(sizeof small)) {
        char* large = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
        if (large) {
            va_start(args, format);
            vsnprintf(large, static_cast<size_t>(length) + 1, format, args);
            va_end(args);
            text = large;
        }
    }
    {
        Message message;
        if (command) {
            message.Text(command);
            message.Text(": ");
        }
        message.Name(length >= 0 ? text : format);
        message.End("\n");
    }
    if (text != small) free(text);
    if (command) {
        pfprintf(stderr, "Try 'duv %s --help'.\n", command);
    } else {
        pfprintf(stderr, "Try 'duv --help'.\n");
    }
    return kExitUsage;
}

char* CopyText(const char* text) {
    const size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (copy) memcpy(copy, text, size);
    return copy;
}

const char* InputName(const char* argument) {
    return strcmp(argument, "-") == 0 ? "standard input" : argument;
}

PFile* OpenInput(const char* argument, const char* ifDirectory, bool withoutWaiting, bool* missing) {
    errno = 0;
    PFile* file = strcmp(argument, "-") == 0 ? stdin : platform::OpenInput(argument, withoutWaiting);
    if (file) return file;
    if (errno == ENOENT && missing) {
        *missing = true;
    } else if (errno == EISDIR && ifDirectory) {
        ReportFileError(argument, ifDirectory, 0);
    } else {
        ReportFileError(InputName(argument), "cannot open", errno);
    }
    return nullptr;
}

void CloseInput(PFile* file) {
    if (file != stdin) pfclose(file);
}

void PrintText(const char* text) {
    pfprintf(stdout, "%s", text);
}

namespace {

// errno of the first failed write to standard output. A stream that failed
// drops what it held, so a later flush succeeds with nothing to say.
int outputError = 0;

}  // namespace

void NoteOutput() {
    if (outputError == 0 && pferror(stdout)) outputError = errno ? errno : EIO;
}

void FlushOutput() {
    errno = 0;
    pfflush(stdout);
    NoteOutput();
}

int FinishOutput(int status) {
    FlushOutput();
    if (pferror(stdout)) {
        ReportFileError("standard output", "cannot write", outputError);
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
    if (now - start_ < kProgressDelay || now - last_ < kProgressInterval) return;
    last_ = now;
    shown_ = true;
    const double mib = static_cast<double>(done) / kMiB;
    char figures[96];
    if (total_ > 0) {
        const double percent = 100.0 * static_cast<double>(done) / static_cast<double>(total_);
        snprintf(figures,
                 sizeof figures,
                 ": %.1f of %.1f MiB (%.0f%%)",
                 mib,
                 static_cast<double>(total_) / kMiB,
                 percent);
    } else {
        snprintf(figures, sizeof figures, ": %.1f MiB", mib);
    }
    Message line("\rduv: ");
    line.Name(name_);
    line.Text(figures);
    line.End("\033[K");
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

void Replacement::Discard() {
    if (stream_) {
        pfclose(stream_);
        stream_ = nullptr;
    }
    if (temp_) {
        // Removed before it is forgotten: a signal in between finds it gone.
        platform::RemoveFile(temp_);
        platform::ForgetTemporary();
        free(temp_);
        temp_ = nullptr;
    }
}

bool Replacement::Open(const char* target, const char* display, const platform::FileKeep& keep) {
    display_ = display;
    keep_ = keep;
    target_ = CopyText(target);
    temp_ = target_ ? TempTemplate(target) : nullptr;
    if (!temp_) {
        ReportFileError(display, "cannot create a temporary file", ENOMEM);
        return false;
    }
    errno = 0;
    stream_ = platform::CreateTemporary(temp_, keep);
    if (!stream_) {
        const int err = errno;
        free(temp_);
        temp_ = nullptr;
        ReportFileError(display, "cannot create a temporary file beside it", err);
        return false;
    }
    return true;
}

bool Replacement::Commit() {
    errno = 0;
    if (PFileFlush(stream_) != DUV_SUCCESS || !platform::SyncTemporary(stream_)) {
        ReportFileError(display_, "cannot write", errno);
        Discard();
        return false;
    }
    PFile* synced = stream_;
    stream_ = nullptr;
    errno = 0;
    // The stream is gone whatever the result; some file systems write, or
    // find that they cannot, only at the close.
    if (fclose(synced) != 0) {
        ReportFileError(display_, "cannot write", errno);
        Discard();
        return false;
    }
    if (!platform::ReplaceWith(temp_, target_, keep_)) {
        ReportFileError(display_, "cannot replace", errno);
        Discard();
        return false;
    }
    platform::ForgetTemporary();
    free(temp_);
    temp_ = nullptr;
    return true;
}

}  // namespace duv_tool
