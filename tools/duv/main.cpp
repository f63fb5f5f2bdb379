// SPDX-License-Identifier: MIT
// duv: the CRC-32 of files and byte-order swaps, on libDUV_Portable.
#include <string.h>

#include "tool.h"

namespace {

// Spelled out by hand, as is kCommandNames: neither is built from kCommands, so a new command has
// to be added to all three.
constexpr char kHelp[] =
    "Usage: duv COMMAND [OPTION]... [ARGUMENT]...\n"
    "CRC-32 checksums and byte-order swaps of files, with libDUV_Portable.\n"
    "\n"
    "Commands:\n"
    "  crc [-a mpeg2|bzip2] [--tag] [-z] [FILE]...\n"
    "                                     the CRC-32, size and name of each FILE\n"
    "  crc -c [-a mpeg2|bzip2] [-z] [--quiet] [--status] [-w] [--strict]\n"
    "         [--ignore-missing] [LIST]...\n"
    "                                     check the files of lists that crc wrote\n"
    "  swap -s SIZE [-o OUT] FILE         reverse the bytes of every SIZE-byte item\n"
    "  help [COMMAND]                     describe duv or one COMMAND\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the versions of duv and of the loaded library\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read, written or\n"
    "swapped or fails its check, 2 for a bad command, option or argument.\n";

constexpr char kCommandNames[] = "use crc, swap or help";

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};
// The help command is missing here because RunHelp itself searches this table; main and RunHelp
// both test for that word before they call FindCommand.
constexpr Command kCommands[] = {{"crc", duv_tool::RunCrc}, {"swap", duv_tool::RunSwap}};

const Command* FindCommand(const char* name) {
    for (const Command& command : kCommands) {
        if (strcmp(name, command.name) == 0) return &command;
    }
    return nullptr;
}

// With b left out, only a is compared; strcmp must not be given the null default.
bool Is(const char* text, const char* a, const char* b = nullptr) {
    return strcmp(text, a) == 0 || (b && strcmp(text, b) == 0);
}

int PrintHelp() {
    duv_tool::PrintText(kHelp);
    return duv_tool::FinishOutput(duv_tool::kExitOk);
}

int ReportUnknownCommand(const char* name) {
    // Reached only after every known name has failed to match, so a leading dash just picks the
    // wording: "-x" is reported as an option, "foo" as a command.
    if (name[0] == '-') return duv_tool::ReportUsageError(nullptr, "unknown option '%s'", name);
    return duv_tool::ReportUsageError(nullptr, "unknown command '%s': %s", name, kCommandNames);
}

// "duv help COMMAND" is "duv COMMAND --help".
int RunHelp(int argc, char** argv) {
    // argv[0] is the word help itself, so "duv help crc swap" arrives with argc 3 and the message
    // names swap.
    if (argc > 2) {
        return duv_tool::ReportUsageError(nullptr, "help takes one COMMAND, not also '%s'", argv[2]);
    }
    if (argc == 1 || Is(argv[1], "help") || Is(argv[1], "-h", "--help")) return PrintHelp();
    if (const Command* command = FindCommand(argv[1])) {
        // A writable array, since argv elements are char* and a string literal cannot convert to
        // that. Both arrays stay alive until run returns.
        char help[] = "--help";
        char* commandArgv[] = {argv[1], help, nullptr};
        return command->run(2, commandArgv);
    }
    return ReportUnknownCommand(argv[1]);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace duv_tool;
    // Both calls come before any output or command, so even the help text and usage errors are
    // written with the streams and signal handling already set up.
    platform::UseBinaryStandardStreams();
    platform::FailWritesPastFileSizeLimit();
    if (argc < 2) return ReportUsageError(nullptr, "missing COMMAND: %s", kCommandNames);
    const char* name = argv[1];
    if (Is(name, "-h", "--help")) return PrintHelp();
    if (Is(name, "-V", "--version")) {
        // The library is the one loaded, which may be newer than the tool.
        pfprintf(stdout,
                 "duv (libDUV_Portable) %s\nloaded library: libDUV_Portable %s\n",
                 DUV_TOOL_VERSION,
                 DUV_PortableVersionString());
        return FinishOutput(kExitOk);
    }
    // Dropping the program name makes the command's own name argv[0]: "duv crc -z a" has argc 4
    // here and reaches the command as 3 arguments starting with crc.
    if (Is(name, "help")) return RunHelp(argc - 1, argv + 1);
    if (const Command* command = FindCommand(name)) return command->run(argc - 1, argv + 1);
    return ReportUnknownCommand(name);
}
