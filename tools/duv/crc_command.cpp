// SPDX-License-Identifier: MIT
// duv crc: the CRC-32 and size of each file, one line each, and the check
// of files against such lines.
#include <errno.h>
#include <getopt.h>
#include <inttypes.h>
#include <stdlib.h>
#include <string.h>

#include "tool.h"

namespace duv_tool {
namespace {

constexpr char kCrcHelp[] =
    "Usage: duv crc [-a ALGORITHM] [FILE]...\n"
    "  or:  duv crc -c [-a ALGORITHM] [LIST]...\n"
    "Print one line \"CRC SIZE NAME\" for each FILE: the CRC-32 in eight\n"
    "lower-case hexadecimal digits, the size in bytes and the name. With no\n"
    "FILE, or when FILE is -, read standard input and print no name. A name\n"
    "that holds a line feed or a backslash, or ends in a carriage return, is\n"
    "written escaped: the line begins with a backslash, and the name has \\\\\n"
    "for a backslash, \\n for a line feed and \\r for a carriage return.\n"
    "\n"
    "With -c, read such lines from each LIST (standard input with no LIST or\n"
    "for -), checksum each named file again and print \"NAME: OK\", or\n"
    "\"NAME: FAILED\" when its size or CRC differs, or \"NAME: FAILED open or\n"
    "read\" when it cannot be read. The name is everything after the second\n"
    "space of a line, escapes undone on a line that begins with a backslash.\n"
    "\n"
    "  -a, --algorithm=NAME  the CRC, with its value for \"123456789\":\n"
    "                        mpeg2: CRC-32/MPEG-2, 0376e6e7, as pcrcComputeData\n"
    "                        gives it (the default); bzip2: CRC-32/BZIP2,\n"
    "                        fc891918, its bitwise inverse, the default hash\n"
    "                        of the hash table. Neither is zlib's CRC-32\n"
    "                        (cbf43926), which duv does not compute.\n"
    "  -c, --check           check the files named in each LIST\n"
    "  -h, --help            show this help and exit\n"
    "\n"
    "Exit status: 0 when every FILE was read (with -c: every line passed), 1\n"
    "when one could not be (with -c: a line failed or was malformed), 2 for a\n"
    "bad option.\n";

enum class Algorithm { kMpeg2, kBzip2 };

struct AlgorithmName {
    const char* name;
    Algorithm algorithm;
};
constexpr AlgorithmName kAlgorithms[] = {{"mpeg2", Algorithm::kMpeg2},
                                         {"bzip2", Algorithm::kBzip2}};

// Names are matched without regard to case.
bool ParseAlgorithm(const char* text, Algorithm* algorithm) {
    for (const AlgorithmName& entry : kAlgorithms) {
        int32_t comparison = 1;
        if (lstrcasecmp(text, entry.name, &comparison) == DUV_SUCCESS && comparison == 0) {
            *algorithm = entry.algorithm;
            return true;
        }
    }
    return false;
}

// The CRC and size of a file under the chosen algorithm; "-" is standard
// input. Reports a failure and returns false.
bool Checksum(const char* argument, Algorithm algorithm, uint32_t* crc, uint64_t* size) {
    if (!ChecksumFile(argument, crc, size)) return false;
    if (algorithm == Algorithm::kBzip2) *crc = ~*crc;
    return true;
}

// ---- names in lists ------------------------------------------------------

// A line cannot hold a line feed, and a final carriage return would be
// read as the end of a line written on Windows. Such a name is written
// behind a leading backslash with "\\", "\n" and "\r" escaped; so is a
// name with a backslash, which would otherwise read as an escape.
bool NeedsEscape(const char* name) {
    const size_t length = strlen(name);
    return strpbrk(name, "\n\\") || (length > 0 && name[length - 1] == '\r');
}

// A name as a list or a verdict writes it: mark() before the line, then
// text().
class ListName {
public:
    explicit ListName(const char* name) : name_(name) {
        if (!NeedsEscape(name)) return;
        escaped_ = static_cast<char*>(malloc(2 * strlen(name) + 1));
        if (!escaped_) return;
        char* out = escaped_;
        for (const char* p = name; *p; ++p) {
            const char c = *p == '\n' ? 'n' : *p == '\r' ? 'r' : *p;
            if (c != *p || c == '\\') *out++ = '\\';
            *out++ = c;
        }
        *out = '\0';
    }
    ~ListName() { free(escaped_); }
    ListName(const ListName&) = delete;
    ListName& operator=(const ListName&) = delete;

    // False when the name needs escaping and memory ran out.
    bool ok() const { return escaped_ || !NeedsEscape(name_); }
    const char* mark() const { return escaped_ ? "\\" : ""; }
    const char* text() const { return escaped_ ? escaped_ : name_; }

private:
    const char* name_;
    char* escaped_ = nullptr;
};

// Undoes ListName's escapes in place; false for any other backslash.
bool Unescape(char* name) {
    char* out = name;
    for (const char* p = name; *p; ++p) {
        if (*p != '\\') {
            *out++ = *p;
            continue;
        }
        switch (*++p) {
        case '\\': *out++ = '\\'; break;
        case 'n': *out++ = '\n'; break;
        case 'r': *out++ = '\r'; break;
        default: return false;  // another letter, or the name's end
        }
    }
    *out = '\0';
    return true;
}

// One line of output for one argument; "-" is standard input.
bool ChecksumArgument(const char* argument, Algorithm algorithm) {
    uint32_t crc = 0;
    uint64_t size = 0;
    if (strcmp(argument, "-") == 0) {
        if (!Checksum(argument, algorithm, &crc, &size)) return false;
        pfprintf(stdout, "%08" PRIx32 " %" PRIu64 "\n", crc, size);
        return true;
    }
    const ListName listed(argument);
    if (!listed.ok()) {
        ReportFileError(argument, "cannot hold the escaped name", DUV_OUT_OF_MEMORY, 0);
        return false;
    }
    if (!Checksum(argument, algorithm, &crc, &size)) return false;
    pfprintf(stdout, "%s%08" PRIx32 " %" PRIu64 " %s\n", listed.mark(), crc, size, listed.text());
    return true;
}

// ---- check --------------------------------------------------------------

// One line of a list as ChecksumArgument writes it.
struct Entry {
    uint32_t crc;
    uint64_t size;
    const char* name;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "CRC SIZE NAME": eight hexadecimal digits, one space, decimal digits that
// fit 64 bits, one space, and a name of at least one byte, which may hold
// spaces of its own. A line that begins with a backslash holds the name
// escaped (see ListName), which is undone in place.
bool ParseEntry(char* line, Entry* entry) {
    const bool escaped = line[0] == '\\';
    if (escaped) ++line;
    uint32_t crc = 0;
    for (int i = 0; i < 8; ++i) {
        const int digit = HexDigit(line[i]);
        if (digit < 0) return false;
        crc = (crc << 4) | static_cast<uint32_t>(digit);
    }
    const char* p = line + 8;
    if (*p++ != ' ' || *p < '0' || *p > '9') return false;
    uint64_t size = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (size > (UINT64_MAX - digit) / 10) return false;
        size = size * 10 + digit;
    }
    if (*p++ != ' ' || *p == '\0') return false;
    char* name = line + (p - line);
    if (escaped && !Unescape(name)) return false;
    *entry = {crc, size, name};
    return true;
}

// The lines of a stream, each without its line feed (and a carriage return
// before it, which a list written on Windows has), in one growing buffer.
class LineReader {
public:
    explicit LineReader(PFile* file) : file_(file) {}
    ~LineReader() { free(buffer_); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    enum class Result { kLine, kEnd, kReadError, kNoMemory };
    Result Next();
    char* line() { return buffer_; }
    // Bytes in the line; more than strlen(line()) when it holds a NUL.
    size_t length() const { return length_; }

private:
    bool Grow();
    bool Append(char c);

    PFile* file_;
    char* buffer_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
};

bool LineReader::Grow() {
    const size_t capacity = capacity_ ? 2 * capacity_ : 256;
    char* grown = static_cast<char*>(realloc(buffer_, capacity));
    if (!grown) return false;
    buffer_ = grown;
    capacity_ = capacity;
    return true;
}

bool LineReader::Append(char c) {
    if (length_ + 1 >= capacity_ && !Grow()) return false;
    buffer_[length_++] = c;
    buffer_[length_] = '\0';
    return true;
}

LineReader::Result LineReader::Next() {
    length_ = 0;
    if (!buffer_ && !Grow()) return Result::kNoMemory;
    buffer_[0] = '\0';
    bool any = false;
    for (int32_t c; (c = pfgetc(file_)) >= 0;) {
        any = true;
        if (c == '\n') break;
        if (!Append(static_cast<char>(c))) return Result::kNoMemory;
    }
    if (pferror(file_)) return Result::kReadError;
    if (!any) return Result::kEnd;
    if (length_ > 0 && buffer_[length_ - 1] == '\r') buffer_[--length_] = '\0';
    return Result::kLine;
}

// Checksums the file of one entry again and prints its verdict, the name
// written as a list writes it, so that one verdict is one line.
bool CheckEntry(const Entry& entry, Algorithm algorithm) {
    const ListName listed(entry.name);
    if (!listed.ok()) {
        ReportFileError(entry.name, "cannot hold the escaped name", DUV_OUT_OF_MEMORY, 0);
        return false;
    }
    // A file named "-" is a file, not standard input.
    const char* path = strcmp(entry.name, "-") == 0 ? "./-" : entry.name;
    uint32_t crc = 0;
    uint64_t size = 0;
    const char* verdict = "FAILED open or read";
    bool same = false;
    if (Checksum(path, algorithm, &crc, &size)) {
        same = crc == entry.crc && size == entry.size;
        verdict = same ? "OK" : "FAILED";
    }
    pfprintf(stdout, "%s%s: %s\n", listed.mark(), listed.text(), verdict);
    return same;
}

// Checks every line of one list; "-" is standard input. Returns whether
// every line passed.
bool CheckList(const char* argument, Algorithm algorithm) {
    const char* display = InputName(argument);
    PFile* file = OpenInput(argument);
    if (!file) return false;
    LineReader reader(file);
    uint64_t number = 0;
    uint64_t checked = 0;
    uint64_t failed = 0;
    bool complete = false;
    for (;;) {
        // Verdicts and messages about one list stay in order when both
        // streams go to one place.
        pfflush(stdout);
        errno = 0;
        const LineReader::Result result = reader.Next();
        if (result == LineReader::Result::kEnd) {
            complete = true;
            break;
        }
        if (result == LineReader::Result::kReadError) {
            ReportFileError(display, "cannot read", DUV_READ_ERROR, errno);
            break;
        }
        if (result == LineReader::Result::kNoMemory) {
            ReportFileError(display, "cannot hold a line", DUV_OUT_OF_MEMORY, 0);
            break;
        }
        ++number;
        if (reader.length() == 0) continue;
        ++checked;
        Entry entry;
        if (reader.length() != strlen(reader.line()) || !ParseEntry(reader.line(), &entry)) {
            char what[64];
            snprintf(what, sizeof what, "line %" PRIu64 ": not \"CRC SIZE NAME\"", number);
            ReportFileError(display, what, DUV_INVALID_ARGUMENT, 0);
            ++failed;
        } else if (!CheckEntry(entry, algorithm)) {
            ++failed;
        }
    }
    CloseInput(file);
    if (complete && checked == 0) {
        ReportFileError(display, "no line to check", DUV_INVALID_ARGUMENT, 0);
        return false;
    }
    if (failed > 0) {
        pfprintf(stderr, "duv: %s: %" PRIu64 " of %" PRIu64 " lines failed\n", display, failed,
                 checked);
    }
    return complete && failed == 0;
}

}  // namespace

int RunCrc(int argc, char** argv) {
    static const option kOptions[] = {{"algorithm", required_argument, nullptr, 'a'},
                                      {"check", no_argument, nullptr, 'c'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    Algorithm algorithm = Algorithm::kMpeg2;
    bool check = false;
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":a:ch", kOptions, nullptr)) != -1;) {
        switch (c) {
        case 'a':
            if (!ParseAlgorithm(optarg, &algorithm)) {
                return ReportUsageError("crc", "unknown algorithm '%s': use mpeg2 or bzip2",
                                        optarg);
            }
            break;
        case 'c':
            check = true;
            break;
        case 'h':
            PrintText(kCrcHelp);
            return FinishOutput(kExitOk);
        default:
            return ReportBadOption("crc", c, optopt, argv[optind - 1]);
        }
    }

    bool (*const each)(const char*, Algorithm) = check ? CheckList : ChecksumArgument;
    int status = kExitOk;
    if (optind == argc) {
        if (!each("-", algorithm)) status = kExitDataError;
    }
    for (int i = optind; i < argc; ++i) {
        if (!each(argv[i], algorithm)) status = kExitDataError;
    }
    return FinishOutput(status);
}

}  // namespace duv_tool
