// SPDX-License-Identifier: MIT
// duv crc: the CRC-32 and size of each file, one line each, and the check
// of files against such lines.
#include <errno.h>
#include <inttypes.h>
#include <stdlib.h>
#include <string.h>

#include "tool.h"

namespace duv_tool {
namespace {

constexpr char kCrcHelp[] =
    "Usage: duv crc [-a ALGORITHM] [--tag] [-z] [FILE]...\n"
    "  or:  duv crc -c [-a ALGORITHM] [OPTION]... [LIST]...\n"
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
    "A line written with --tag is checked with the algorithm it names.\n"
    "\n"
    "  -a, --algorithm=NAME  the CRC, with its value for \"123456789\":\n"
    "                        mpeg2: CRC-32/MPEG-2, 0376e6e7, as pcrcComputeData\n"
    "                        gives it (the default); bzip2: CRC-32/BZIP2,\n"
    "                        fc891918, its bitwise inverse, the default hash\n"
    "                        of the hash table. Neither is zlib's CRC-32\n"
    "                        (cbf43926), which duv does not compute.\n"
    "      --tag             write \"CRC32-MPEG2 (NAME) = CRC SIZE\" (or\n"
    "                        CRC32-BZIP2), a line that names its algorithm;\n"
    "                        standard input is named -\n"
    "  -z, --zero            end each line written, and each line of a LIST,\n"
    "                        with a NUL byte, not a line feed; names are\n"
    "                        written as they are, never escaped\n"
    "  -c, --check           check the files named in each LIST\n"
    "  -h, --help            show this help and exit\n"
    "\n"
    "With -c only:\n"
    "      --ignore-missing  a listed file that does not exist gets no line\n"
    "                        and neither passes nor fails; a LIST of which no\n"
    "                        file was found fails\n"
    "      --quiet           print no line for a file that is OK\n"
    "      --status          print no line at all: the exit status tells;\n"
    "                        what cannot be opened or read is still reported\n"
    "      --strict          a malformed line fails the check (always so)\n"
    "  -w, --warn            report each malformed line (always so, but for\n"
    "                        --status)\n"
    "\n"
    "Exit status: 0 when every FILE was read (with -c: every line passed), 1\n"
    "when one could not be (with -c: a line failed or was malformed), 2 for a\n"
    "bad option.\n";

enum class Algorithm { kMpeg2, kBzip2 };

struct AlgorithmName {
    const char* name;  // for -a
    const char* tag;   // for --tag lines
    Algorithm algorithm;
};
constexpr AlgorithmName kAlgorithms[] = {{"mpeg2", "CRC32-MPEG2", Algorithm::kMpeg2},
                                         {"bzip2", "CRC32-BZIP2", Algorithm::kBzip2}};

const AlgorithmName& NameOf(Algorithm algorithm) {
    return kAlgorithms[algorithm == Algorithm::kMpeg2 ? 0 : 1];
}

Algorithm Other(Algorithm algorithm) {
    return algorithm == Algorithm::kMpeg2 ? Algorithm::kBzip2 : Algorithm::kMpeg2;
}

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

// CRC-32/BZIP2 is the inverse of the library's CRC-32/MPEG-2.
uint32_t Under(Algorithm algorithm, uint32_t mpeg2) {
    return algorithm == Algorithm::kBzip2 ? ~mpeg2 : mpeg2;
}

struct Options {
    Algorithm algorithm = Algorithm::kMpeg2;
    bool check = false;
    bool tag = false;
    bool zero = false;  // NUL-ended lines, names as they are
    bool quiet = false;
    bool status = false;
    bool warn = false;
    bool ignoreMissing = false;
};

// ---- names in lists ------------------------------------------------------

// A line cannot hold a line feed, and a final carriage return would be
// read as the end of a line written on Windows. Such a name is written
// behind a leading backslash with "\\", "\n" and "\r" escaped; so is a
// name with a backslash, which would otherwise read as an escape.
bool NeedsEscape(const char* name) {
    const size_t length = strlen(name);
    return strpbrk(name, "\n\\") || (length > 0 && name[length - 1] == '\r');
}

// A name in a line of standard output: as it is with -z, else escaped
// when it must be, its line then marked with a leading backslash.
struct ListedName {
    const char* name;
    bool escaped;
    ListedName(const char* text, const Options& options) : name(text), escaped(!options.zero && NeedsEscape(text)) {}
    const char* mark() const { return escaped ? "\\" : ""; }
    void Write() const {
        if (escaped) {
            WriteName(stdout, name, NameRule::kList);
        } else {
            pfwrite(name, 1, strlen(name), stdout);
        }
    }
};

// Ends a line of standard output.
void EndLine(const Options& options) {
    pfwrite(options.zero ? "" : "\n", 1, 1, stdout);
    NoteOutput();
}

// Undoes the list escapes in place; false for any other backslash.
bool Unescape(char* name) {
    char* out = name;
    for (const char* p = name; *p; ++p) {
        if (*p != '\\') {
            *out++ = *p;
            continue;
        }
        switch (*++p) {
            case '\\':
                *out++ = '\\';
                break;
            case 'n':
                *out++ = '\n';
                break;
            case 'r':
                *out++ = '\r';
                break;
            default:
                return false;  // another letter, or the name's end
        }
    }
    *out = '\0';
    return true;
}

// One line of output for one argument; "-" is standard input, which an
// untagged line leaves unnamed.
bool ChecksumArgument(const char* argument, const Options& options) {
    uint32_t crc = 0;
    uint64_t size = 0;
    if (!ChecksumFile(argument, &crc, &size)) return false;
    crc = Under(options.algorithm, crc);
    const bool isStdin = strcmp(argument, "-") == 0;
    const ListedName listed(argument, options);
    if (options.tag) {
        pfprintf(stdout, "%s%s (", listed.mark(), NameOf(options.algorithm).tag);
        listed.Write();
        pfprintf(stdout, ") = %08" PRIx32 " %" PRIu64, crc, size);
    } else if (isStdin) {
        pfprintf(stdout, "%08" PRIx32 " %" PRIu64, crc, size);
    } else {
        pfprintf(stdout, "%s%08" PRIx32 " %" PRIu64 " ", listed.mark(), crc, size);
        listed.Write();
    }
    EndLine(options);
    return true;
}

// ---- check --------------------------------------------------------------

// One line of a list as ChecksumArgument writes it.
struct Entry {
    uint32_t crc;
    uint64_t size;
    const char* name;
    bool tagged;
    Algorithm algorithm;  // when tagged
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "CRC SIZE" at text: eight hexadecimal digits, one space, and decimal
// digits that fit 64 bits. Returns what follows, or null.
const char* ParseCrcAndSize(const char* text, uint32_t* crc, uint64_t* size) {
    *crc = 0;
    for (int i = 0; i < 8; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return nullptr;
        *crc = (*crc << 4) | static_cast<uint32_t>(digit);
    }
    const char* p = text + 8;
    if (*p++ != ' ' || *p < '0' || *p > '9') return nullptr;
    *size = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (*size > (UINT64_MAX - digit) / 10) return nullptr;
        *size = *size * 10 + digit;
    }
    return p;
}

// "TAG (NAME) = CRC SIZE" for a tag of kAlgorithms. The name ends at the
// last ") = ", since what follows it holds none.
bool ParseTagged(char* line, Entry* entry) {
    const AlgorithmName* found = nullptr;
    for (const AlgorithmName& a : kAlgorithms) {
        const size_t length = strlen(a.tag);
        if (strncmp(line, a.tag, length) == 0 && strncmp(line + length, " (", 2) == 0) found = &a;
    }
    if (!found) return false;
    char* name = line + strlen(found->tag) + 2;
    char* close = nullptr;
    for (char* p = strstr(name, ") = "); p; p = strstr(p + 1, ") = ")) close = p;
    if (!close || close == name) return false;
    const char* end = ParseCrcAndSize(close + 4, &entry->crc, &entry->size);
    if (!end || *end != '\0') return false;
    *close = '\0';
    entry->name = name;
    entry->tagged = true;
    entry->algorithm = found->algorithm;
    return true;
}

bool LooksTagged(const char* line) {
    return strncmp(line + (line[0] == '\\'), "CRC32-", 6) == 0;
}

// "CRC SIZE NAME", with a name of at least one byte that may hold spaces
// of its own, or a tagged line. A line that begins with a backslash holds
// the name escaped (see NeedsEscape), which is undone in place; a NUL-ended
// line holds its name as it is, a leading backslash included.
bool ParseEntry(char* line, bool zero, Entry* entry) {
    const bool escaped = !zero && line[0] == '\\';
    if (escaped) ++line;
    if (LooksTagged(line)) {
        if (!ParseTagged(line, entry)) return false;
    } else {
        const char* p = ParseCrcAndSize(line, &entry->crc, &entry->size);
        if (!p || *p++ != ' ' || *p == '\0') return false;
        entry->name = line + (p - line);
        entry->tagged = false;
    }
    return !escaped || Unescape(const_cast<char*>(entry->name));
}

// The lines of a stream, each without its end (a line feed, and a carriage
// return before it, which a list written on Windows has; or a NUL), in one
// growing buffer.
class LineReader {
public:
    LineReader(PFile* file, bool zero) : file_(file), zero_(zero) {}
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
    bool zero_;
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
    const int32_t end = zero_ ? '\0' : '\n';
    bool any = false;
    for (int32_t c; (c = pfgetc(file_)) >= 0;) {
        any = true;
        if (c == end) break;
        if (!Append(static_cast<char>(c))) return Result::kNoMemory;
    }
    if (pferror(file_)) return Result::kReadError;
    if (!any) return Result::kEnd;
    if (!zero_ && length_ > 0 && buffer_[length_ - 1] == '\r') buffer_[--length_] = '\0';
    return Result::kLine;
}

// What the lines of one list came to.
struct Tally {
    uint64_t lines = 0;    // not empty
    uint64_t failed = 0;   // malformed, FAILED, or not read
    uint64_t missing = 0;  // passed over by --ignore-missing
    uint64_t untagged = 0;
    uint64_t untaggedOk = 0;
    uint64_t otherwiseOk = 0;  // untagged lines that the other algorithm passes
};

enum class Verdict { kOk, kFailed, kMissing };

// Checksums the file of one entry again and prints its verdict, the name
// written as a list writes it, so that one verdict is one line.
Verdict CheckEntry(const Entry& entry, const Options& options, Tally* tally) {
    // A file named "-" is a file, not standard input.
    const char* path = strcmp(entry.name, "-") == 0 ? "./-" : entry.name;
    const Algorithm algorithm = entry.tagged ? entry.algorithm : options.algorithm;
    uint32_t crc = 0;
    uint64_t size = 0;
    bool missing = false;
    const bool read = ChecksumFile(path, &crc, &size, options.ignoreMissing ? &missing : nullptr);
    if (missing) return Verdict::kMissing;
    const bool same = read && size == entry.size && Under(algorithm, crc) == entry.crc;
    if (!entry.tagged) {
        ++tally->untagged;
        if (same) ++tally->untaggedOk;
        if (read && size == entry.size && Under(Other(algorithm), crc) == entry.crc) ++tally->otherwiseOk;
    }
    if (!options.status && !(same && options.quiet)) {
        const ListedName listed(entry.name, options);
        pfprintf(stdout, "%s", listed.mark());
        listed.Write();
        pfprintf(stdout, ": %s", !read ? "FAILED open or read" : same ? "OK" : "FAILED");
        EndLine(options);
    }
    return same ? Verdict::kOk : Verdict::kFailed;
}

// Checks every line of one list; "-" is standard input. Returns whether
// every line passed.
bool CheckList(const char* argument, const Options& options) {
    const char* display = InputName(argument);
    PFile* file = OpenInput(argument);
    if (!file) return false;
    LineReader reader(file, options.zero);
    uint64_t number = 0;
    Tally tally;
    bool complete = false;
    for (;;) {
        // Verdicts and messages about one list stay in order when both
        // streams go to one place.
        FlushOutput();
        errno = 0;
        const LineReader::Result result = reader.Next();
        if (result == LineReader::Result::kEnd) {
            complete = true;
            break;
        }
        if (result == LineReader::Result::kReadError) {
            ReportFileError(display, "cannot read", errno);
            break;
        }
        if (result == LineReader::Result::kNoMemory) {
            ReportFileError(display, "cannot hold a line", ENOMEM);
            break;
        }
        ++number;
        if (reader.length() == 0) continue;
        ++tally.lines;
        Entry entry;
        if (reader.length() != strlen(reader.line()) || !ParseEntry(reader.line(), options.zero, &entry)) {
            if (!options.status || options.warn) {
                char what[64];
                snprintf(what,
                         sizeof what,
                         "line %" PRIu64 ": not \"%s\"",
                         number,
                         LooksTagged(reader.line()) ? "ALGORITHM (NAME) = CRC SIZE" : "CRC SIZE NAME");
                ReportFileError(display, what, 0);
            }
            ++tally.failed;
            continue;
        }
        switch (CheckEntry(entry, options, &tally)) {
            case Verdict::kOk:
                break;
            case Verdict::kFailed:
                ++tally.failed;
                break;
            case Verdict::kMissing:
                ++tally.missing;
                break;
        }
    }
    CloseInput(file);
    FlushOutput();
    if (complete && tally.lines == 0) {
        ReportFileError(display, "no line to check", 0);
        return false;
    }
    const uint64_t checked = tally.lines - tally.missing;
    if (complete && checked == 0) {
        ReportFileError(display, "no file to check: every listed file is missing", 0);
        return false;
    }
    if (tally.failed > 0 && !options.status) {
        char what[64];
        snprintf(what, sizeof what, "%" PRIu64 " of %" PRIu64 " lines failed", tally.failed, checked);
        ReportFileError(display, what, 0);
    }
    // Every untagged line failed, yet the other algorithm passes one: the
    // list was likely written with it.
    if (tally.untagged > 0 && tally.untaggedOk == 0 && tally.otherwiseOk > 0 && !options.status) {
        char what[128];
        snprintf(what, sizeof what, "every untagged line failed; try -a %s", NameOf(Other(options.algorithm)).name);
        ReportFileError(display, what, 0);
    }
    return complete && tally.failed == 0;
}

// An option that only a check obeys, by its id in the command's table.
struct CheckOnly {
    bool given;
    int id;
};

template <size_t N>
constexpr const char* LongName(const Option (&options)[N], int id) {
    for (const Option& o : options) {
        if (o.id == id) return o.name;
    }
    return nullptr;
}

}  // namespace

int RunCrc(int argc, char** argv) {
    enum : int { kTag = 256, kQuiet, kStatus, kStrict, kIgnoreMissing };
    static constexpr Option kOptions[] = {{"algorithm", 'a', true},
                                          {"check", 'c', false},
                                          {"help", 'h', false},
                                          {"tag", kTag, false},
                                          {"zero", 'z', false},
                                          {"quiet", kQuiet, false},
                                          {"status", kStatus, false},
                                          {"strict", kStrict, false},
                                          {"warn", 'w', false},
                                          {"ignore-missing", kIgnoreMissing, false}};
    Options options;
    bool strict = false;
    OptionReader reader("crc", argc, argv, kOptions);
    for (int c; (c = reader.Next()) != OptionReader::kEnd;) {
        switch (c) {
            case OptionReader::kError:
                return kExitUsage;
            case 'a':
                if (!ParseAlgorithm(reader.value(), &options.algorithm)) {
                    return ReportUsageError("crc", "unknown algorithm '%s': use mpeg2 or bzip2", reader.value());
                }
                break;
            case 'c':
                options.check = true;
                break;
            case 'h':
                PrintText(kCrcHelp);
                return FinishOutput(kExitOk);
            case kTag:
                options.tag = true;
                break;
            case 'z':
                options.zero = true;
                break;
            case kQuiet:
                options.quiet = true;
                break;
            case kStatus:
                options.status = true;
                break;
            // Malformed lines always fail the check.
            case kStrict:
                strict = true;
                break;
            case 'w':
                options.warn = true;
                break;
            case kIgnoreMissing:
                options.ignoreMissing = true;
                break;
        }
    }
    const CheckOnly checkOnly[] = {{options.quiet, kQuiet},
                                   {options.status, kStatus},
                                   {strict, kStrict},
                                   {options.warn, 'w'},
                                   {options.ignoreMissing, kIgnoreMissing}};
    for (const CheckOnly& o : checkOnly) {
        if (o.given && !options.check) {
            return ReportUsageError("crc", "option '--%s' needs -c", LongName(kOptions, o.id));
        }
    }
    if (options.tag && options.check) {
        return ReportUsageError("crc", "option '--tag' writes a list: -c reads tagged lines as they are");
    }

    bool (*const each)(const char*, const Options&) = options.check ? CheckList : ChecksumArgument;
    int status = kExitOk;
    const int first = reader.operands();
    if (first == argc) {
        if (!each("-", options)) status = kExitDataError;
    }
    for (int i = first; i < argc; ++i) {
        if (!each(argv[i], options)) status = kExitDataError;
    }
    return FinishOutput(status);
}

}  // namespace duv_tool
