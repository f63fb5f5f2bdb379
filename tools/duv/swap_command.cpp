// SPDX-License-Identifier: MIT
// duv swap: reverses the byte order of every SIZE-byte item of a file,
// streaming it in blocks that hold whole items, into a temporary file that
// replaces the result only when all of it is written.
#include <errno.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tool.h"

namespace duv_tool {
namespace {

// Largest item: a block then holds at least one whole item.
constexpr uint32_t kMaxItemSize = static_cast<uint32_t>(kBlockSize);

// The help, in two parts around the largest size, which it takes from
// kMaxItemSize.
constexpr char kSwapHelpToSize[] =
    "Usage: duv swap -s SIZE [-o OUT] FILE\n"
    "Reverse the order of the bytes within every SIZE-byte item of FILE, in\n"
    "place or into OUT. The length of FILE must be a multiple of SIZE. The\n"
    "result is written to a temporary file beside its target and renamed\n"
    "over it at the end, so a failure leaves the target as it was. The\n"
    "result is a new file: other hard links to the target keep the old\n"
    "contents. With -o, FILE may be - for standard input, and OUT - for\n"
    "standard output, which takes the result as it is made: a failure\n"
    "part-way leaves there what was written.\n"
    "\n"
    "  -s, --size=SIZE  bytes per item, 2 to ";
constexpr char kSwapHelpFromSize[] =
    "\n"
    "  -o, --output=OUT write the result to OUT instead of replacing FILE\n"
    "  -h, --help       show this help and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or swapped or the\n"
    "result cannot be written, 2 for a bad option, size or argument.\n";

void PrintSwapHelp() {
    pfprintf(stdout, "%s%" PRIu32 "%s", kSwapHelpToSize, kMaxItemSize, kSwapHelpFromSize);
}

// A size is plain decimal digits, nothing else, from 2 to kMaxItemSize.
bool ParseSize(const char* text, uint32_t* size) {
    uint32_t value = 0;
    if (!isNumber(text) || text[0] == '-') return false;
    if (lstrtoui(text, &value, 10) != DUV_SUCCESS) return false;
    if (value < 2 || value > kMaxItemSize) return false;
    *size = value;
    return true;
}

// What to write and how: the path to rename over (symbolic links followed,
// so that a link keeps pointing at the swapped file) and the mode and owner
// the result gets.
struct Target {
    char* path = nullptr;  // malloc'd
    platform::FileKeep keep;
    ~Target() { free(path); }
};

// Resolves the target of the result; reports and returns false when it is
// something that a rename must not replace. A link leads to a regular file,
// which takes the result, or to something else, which is refused; only a
// link that leads nowhere (its end missing) is replaced itself.
bool ResolveTarget(const char* name, Target* target) {
    platform::FileKind kind = platform::InspectName(name, &target->keep);
    if (kind == platform::FileKind::kLink) {
        errno = 0;
        kind = platform::FollowLink(name, &target->keep, &target->path);
        if (kind == platform::FileKind::kMissing && errno != ENOENT) {
            ReportFileError(name, "cannot follow the link", errno);
            return false;
        }
        if (kind == platform::FileKind::kRegular && !target->path) {
            ReportFileError(name, "cannot resolve the link", errno);
            return false;
        }
    }
    // Renaming over a directory, a device or a pipe would destroy it.
    if (kind != platform::FileKind::kRegular && kind != platform::FileKind::kMissing) {
        ReportFileError(name, "not a regular file", 0);
        return false;
    }
    if (!target->path) {
        target->path = CopyText(name);
        if (!target->path) {
            ReportFileError(name, "cannot resolve", ENOMEM);
            return false;
        }
    }
    // A new file, or a dangling link that the rename replaces.
    if (kind == platform::FileKind::kMissing) target->keep = platform::NewFileKeep();
    return true;
}

void ReportLength(const char* display, uint64_t length, uint32_t size) {
    char what[96];
    snprintf(what, sizeof what, "length %" PRIu64 " is not a multiple of %" PRIu32, length, size);
    ReportFileError(display, what, 0);
}

// Streams input through swap_byte_order into output.
bool SwapStream(PFile* input, const char* inputName, int64_t knownLength, uint32_t size, PFile* output,
                const char* outputName) {
    const size_t block = kBlockSize / size * size;
    unsigned char* buffer = static_cast<unsigned char*>(malloc(block));
    if (!buffer) {
        ReportFileError(inputName, "cannot allocate the read buffer", ENOMEM);
        return false;
    }
    Progress progress(inputName, knownLength);
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        size_t count = block;
        errno = 0;
        const DUV_ReturnCode rc = PFileRead(input, buffer, 1, &count);
        if (rc != DUV_SUCCESS) {
            ReportFileError(inputName, "cannot read", errno);
            ok = false;
            break;
        }
        if (count == 0) break;
        total += count;
        // Only the last block can be short; a partial item there means the
        // input's length is no multiple of the size.
        if (count % size != 0) {
            ReportLength(inputName, total, size);
            ok = false;
            break;
        }
        swap_byte_order(buffer, static_cast<uint32_t>(count / size), static_cast<int32_t>(size));
        size_t written = count;
        errno = 0;
        // A short write comes back as DUV_READ_ERROR; it is a write failure.
        if (PFileWrite(output, buffer, 1, &written) != DUV_SUCCESS) {
            ReportFileError(outputName, "cannot write", errno);
            ok = false;
            break;
        }
        progress.Update(total);
    }
    free(buffer);
    return ok;
}

}  // namespace

int RunSwap(int argc, char** argv) {
    static constexpr Option kOptions[] = {{"size", 's', true}, {"output", 'o', true}, {"help", 'h', false}};
    uint32_t size = 0;
    const char* out = nullptr;
    OptionReader reader("swap", argc, argv, kOptions);
    for (int c; (c = reader.Next()) != OptionReader::kEnd;) {
        switch (c) {
            case OptionReader::kError:
                return kExitUsage;
            case 's':
                if (!ParseSize(reader.value(), &size)) {
                    return ReportUsageError("swap",
                                            "bad size '%s': give a whole number from 2 to %" PRIu32,
                                            reader.value(),
                                            kMaxItemSize);
                }
                break;
            case 'o':
                out = reader.value();
                break;
            case 'h':
                PrintSwapHelp();
                return FinishOutput(kExitOk);
        }
    }
    const int first = reader.operands();
    if (size == 0) return ReportUsageError("swap", "missing -s SIZE");
    if (first == argc) return ReportUsageError("swap", "missing FILE");
    if (argc - first > 1) {
        return ReportUsageError("swap", "one FILE at a time, not also '%s'", argv[first + 1]);
    }
    const char* file = argv[first];
    const bool fromStdin = strcmp(file, "-") == 0;
    if (fromStdin && !out) {
        return ReportUsageError("swap", "standard input cannot be swapped in place: give -o OUT");
    }
    const char* inputName = InputName(file);
    const bool toStdout = out && strcmp(out, "-") == 0;
    // In place, only a regular file will do: its open must not wait for a
    // FIFO's writer before the refusal.
    PFile* input = OpenInput(file, "a directory cannot be swapped", !out);
    if (!input) return kExitDataError;
    int status = kExitDataError;
    bool regular = false;
    int64_t length = -1;
    Target target;
    Replacement output;
    const char* outputName = toStdout ? "standard output" : out ? out : file;
    if (!platform::InspectStream(input, &regular, &length)) {
        ReportFileError(inputName, "cannot read", errno);
    } else if (regular && length % size != 0) {
        ReportLength(inputName, static_cast<uint64_t>(length), size);
    } else if (!regular && !out) {
        ReportFileError(inputName, "not a regular file: give -o OUT", 0);
    } else if (toStdout) {
        // Written as it is swapped: a failure part-way leaves what went out.
        if (SwapStream(input, inputName, length, size, stdout, outputName)) status = kExitOk;
        CloseInput(input);
        // A failed write was reported; FinishOutput would say it again.
        return status == kExitOk ? FinishOutput(status) : status;
    } else if (ResolveTarget(outputName, &target) && output.Open(target.path, outputName, target.keep) &&
               SwapStream(input, inputName, length, size, output.stream(), outputName)) {
        // Read to its end, the input is closed before the rename: Windows
        // replaces no file that is open, and an in-place swap replaces it.
        CloseInput(input);
        input = nullptr;
        if (output.Commit()) status = kExitOk;
    }
    if (input) CloseInput(input);
    return FinishOutput(status);
}

}  // namespace duv_tool
