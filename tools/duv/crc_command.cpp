// duv crc: the CRC-32 and size of each file, one line each.
#include <getopt.h>
#include <inttypes.h>
#include <string.h>

#include "tool.h"

namespace duv_tool {
namespace {

constexpr char kCrcHelp[] =
    "Usage: duv crc [-a ALGORITHM] [FILE]...\n"
    "Print one line \"CRC SIZE NAME\" for each FILE: the CRC-32 in eight\n"
    "lower-case hexadecimal digits, the size in bytes and the name. With no\n"
    "FILE, or when FILE is -, read standard input and print no name.\n"
    "\n"
    "  -a, --algorithm=NAME  mpeg2: CRC-32/MPEG-2, as pcrcComputeData gives it\n"
    "                        (the default); bzip2: CRC-32/BZIP2, its bitwise\n"
    "                        inverse, the default hash of the hash table\n"
    "  -h, --help            show this help and exit\n"
    "\n"
    "Exit status: 0 when every FILE was read, 1 when one could not be, 2 for\n"
    "a bad option.\n";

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

// One line of output for one argument; "-" is standard input.
bool ChecksumArgument(const char* argument, Algorithm algorithm) {
    uint32_t crc = 0;
    uint64_t size = 0;
    if (!ChecksumFile(argument, &crc, &size)) return false;
    if (algorithm == Algorithm::kBzip2) crc = ~crc;
    if (strcmp(argument, "-") == 0) {
        pfprintf(stdout, "%08" PRIx32 " %" PRIu64 "\n", crc, size);
    } else {
        pfprintf(stdout, "%08" PRIx32 " %" PRIu64 " %s\n", crc, size, argument);
    }
    return true;
}

}  // namespace

int RunCrc(int argc, char** argv) {
    static const option kOptions[] = {{"algorithm", required_argument, nullptr, 'a'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    Algorithm algorithm = Algorithm::kMpeg2;
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":a:h", kOptions, nullptr)) != -1;) {
        switch (c) {
        case 'a':
            if (!ParseAlgorithm(optarg, &algorithm)) {
                return ReportUsageError("crc", "unknown algorithm '%s': use mpeg2 or bzip2",
                                        optarg);
            }
            break;
        case 'h':
            PrintText(kCrcHelp);
            return FinishOutput(kExitOk);
        default:
            return ReportBadOption("crc", c, optopt, argv[optind - 1]);
        }
    }

    int status = kExitOk;
    if (optind == argc) {
        if (!ChecksumArgument("-", algorithm)) status = kExitDataError;
    }
    for (int i = optind; i < argc; ++i) {
        if (!ChecksumArgument(argv[i], algorithm)) status = kExitDataError;
    }
    return FinishOutput(status);
}

}  // namespace duv_tool
