// duv: the CRC-32 of files and byte-order swaps, on libDUV_Portable.
#include <string.h>

#include "tool.h"

namespace {

constexpr char kHelp[] =
    "Usage: duv COMMAND [OPTION]... [ARGUMENT]...\n"
    "CRC-32 checksums and byte-order swaps of files, with libDUV_Portable.\n"
    "\n"
    "Commands:\n"
    "  crc [-a mpeg2|bzip2] [FILE]...  print the CRC-32, size and name of each FILE\n"
    "  swap -s SIZE [-o OUT] FILE      reverse the bytes of every SIZE-byte item\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "'duv COMMAND --help' describes a command.\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read, written or\n"
    "swapped, 2 for a bad command, option or argument.\n";

bool Is(const char* text, const char* a, const char* b = nullptr) {
    return strcmp(text, a) == 0 || (b && strcmp(text, b) == 0);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace duv_tool;
    platform::UseBinaryStandardStreams();
    if (argc < 2) return ReportUsageError(nullptr, "missing COMMAND");
    const char* command = argv[1];
    if (Is(command, "-h", "--help")) {
        PrintText(kHelp);
        return FinishOutput(kExitOk);
    }
    if (Is(command, "-V", "--version")) {
        pfprintf(stdout, "duv (libDUV_Portable) %s\n", DUV_TOOL_VERSION);
        return FinishOutput(kExitOk);
    }
    if (Is(command, "crc")) return RunCrc(argc - 1, argv + 1);
    if (Is(command, "swap")) return RunSwap(argc - 1, argv + 1);
    if (command[0] == '-') return ReportUsageError(nullptr, "unknown option '%s'", command);
    return ReportUsageError(nullptr, "unknown command '%s'", command);
}
