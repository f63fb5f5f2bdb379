/* SPDX-License-Identifier: MIT */
// What the commands of duv share: exit statuses, messages, option parsing,
// progress on a terminal, and the all-or-nothing replacement of a file.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <DUV_Portable.h>

#include <span>

#include "platform.h"

namespace duv_tool {

// Exit statuses, documented in the help text and the reference page.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDataError = 1;  // a file could not be read, written or swapped
inline constexpr int kExitUsage = 2;      // a bad command, option, size or argument

// Files are read in blocks of this many bytes; pcrcUpdateData takes a
// 32-bit length, which a block always fits.
inline constexpr size_t kBlockSize = size_t{1} << 20;

// How a name is written so that it cannot break its line or pass for
// another. kList is the rule of a list and its verdicts, which crc -c
// reads back: "\\" for a backslash, "\n" for a line feed, "\r" for a
// carriage return. kMessage, for standard error, is kList and also every
// other control byte and DEL as "\xHH", so that no name can move a
// terminal's cursor or colour what follows.
enum class NameRule { kList, kMessage };

// Writes name to stream escaped by rule.
void WriteName(PFile* stream, const char* name, NameRule rule);

// "duv: NAME: WHAT: REASON" on standard error as one line, NAME escaped by
// NameRule::kMessage and REASON strerror(err). With err 0 there is no
// REASON. Every message that names a file goes through here.
void ReportFileError(const char* name, const char* what, int err);

// "duv: COMMAND: TEXT" and a hint to --help; returns kExitUsage for the
// caller to pass on. TEXT is escaped as a name is, since it may quote an
// argument.
int ReportUsageError(const char* command, const char* format, ...) DUV_PRINTF_FORMAT(2, 3);

// An input named on the command line, where "-" is standard input, which
// messages call "standard input".
const char* InputName(const char* argument);
// Opens the input for reading; reports a failure and returns null. A
// directory is reported as ifDirectory says, when given. withoutWaiting is
// for a caller that takes only a regular file: a FIFO's open then returns
// at once, for the caller to refuse, rather than wait for a writer.
// With missing given, a file that does not exist is not reported: *missing
// is set instead.
PFile* OpenInput(const char* argument, const char* ifDirectory = nullptr, bool withoutWaiting = false,
                 bool* missing = nullptr);
// Closes what OpenInput opened; standard input stays open.
void CloseInput(PFile* file);

// Writes text to standard output.
void PrintText(const char* text);

// Flushes standard output now, so that what follows on standard error
// comes after it. A failure is remembered for FinishOutput.
void FlushOutput();
// Remembers the reason of a failed write to standard output, for
// FinishOutput; call after each line written.
void NoteOutput();

// Flushes standard output at the end of a command and turns a failed write
// (a closed pipe, a full disk) into kExitDataError, reported with the
// system's reason of the first failed write. Returns status otherwise.
int FinishOutput(int status);

// A copy of text in memory from malloc, or null.
char* CopyText(const char* text);

// An option that a command takes.
struct Option {
    const char* name;  // its long name, given as "--NAME"
    int id;            // what OptionReader::Next returns; below 256 also its letter, "-L"
    bool takesValue;
};

// Reads the options from a command's arguments one at a time (argv[0] is
// the command). Options and operands may come in any order, or options
// only before the first operand when POSIXLY_CORRECT is set; "--" ends
// the options. Letters may share one argument ("-cz"), and a letter's
// value is the rest of its argument or the next argument. A long name may
// be given by a beginning that is no other option's ("--algo"), and its
// value as "--NAME=VALUE" or in the next argument. The same on every
// system, so that the help and the page describe one behaviour.
class OptionReader {
public:
    static constexpr int kEnd = -1;    // no option left
    static constexpr int kError = -2;  // a bad option, reported as a usage error

    OptionReader(const char* command, int argc, char** argv, std::span<const Option> options);
    OptionReader(const OptionReader&) = delete;
    OptionReader& operator=(const OptionReader&) = delete;

    // The id of the next option, its value in value() if it takes one.
    int Next();
    const char* value() const { return value_; }
    // Once Next returned kEnd: where the operands begin in argv, which is
    // reordered so that they follow the options, in their own order.
    int operands() const { return operand_; }

private:
    char* TakeArgument();
    int NextLetter();
    int LongOption();

    const char* command_;
    int argc_;
    char** argv_;
    std::span<const Option> options_;
    bool inOrder_;
    int scan_ = 1;                    // the next argument to look at
    int operand_ = 1;                 // the first operand passed over, or scan_
    const char* argument_ = nullptr;  // the option's argument as given
    const char* letters_ = nullptr;   // the letters of it still to read
    const char* value_ = nullptr;
};

// Progress on standard error for an input that takes more than a second,
// only when standard error is a terminal.
class Progress {
public:
    // total is the input's size when known, else -1.
    Progress(const char* name, int64_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Update(uint64_t done);

private:
    const char* name_;
    int64_t total_;
    bool enabled_;
    bool shown_ = false;
    double start_;
    double last_ = 0;
};

// A file written under a temporary name in the directory of its target and
// renamed over the target only by Commit, so that the target is either its
// old self or the complete new file, never a part of one. Destroying an
// uncommitted replacement removes the temporary file; so does an interrupt.
class Replacement {
public:
    Replacement() = default;
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Creates the temporary file for target, to become what keep says (the
    // mode and, where the process may, the owner). On failure reports it
    // (naming display) and returns false.
    bool Open(const char* target, const char* display, const platform::FileKeep& keep);
    PFile* stream() const { return stream_; }
    // Flushes, syncs and closes the temporary file, then renames it over
    // the target. On failure reports it and returns false.
    bool Commit();

private:
    void Discard();

    PFile* stream_ = nullptr;
    char* target_ = nullptr;
    char* temp_ = nullptr;
    const char* display_ = nullptr;
    platform::FileKeep keep_;
};

// The CRC-32/MPEG-2 (pcrcComputeData's) and size of the file named by
// argument, "-" for standard input. Reports a failure and returns false;
// with missing given, a file that does not exist sets *missing instead of
// being reported.
bool ChecksumFile(const char* argument, uint32_t* crc, uint64_t* size, bool* missing = nullptr);

int RunCrc(int argc, char** argv);
int RunSwap(int argc, char** argv);

}  // namespace duv_tool
