// The CRC-32 of a whole file, read through the library's streams in large
// blocks.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "tool.h"

namespace duv_tool {
namespace {

// The register's preset, the value pcrcComputeData starts from.
constexpr uint32_t kCrcPreset = 0xFFFFFFFFu;

// Feeds file to its end through the CRC. Reports a failure and returns false.
bool ChecksumStream(PFile* file, const char* display, unsigned char* buffer, uint32_t* crc,
                    uint64_t* size) {
    bool regular = false;
    int64_t length = -1;
    if (!platform::InspectStream(file, &regular, &length)) length = -1;
    Progress progress(display, length);
    uint32_t reg = kCrcPreset;
    uint64_t done = 0;
    for (;;) {
        size_t count = kBlockSize;
        errno = 0;
        const DUV_ReturnCode rc = PFileRead(file, buffer, 1, &count);
        if (rc != DUV_SUCCESS) {
            ReportFileError(display, "cannot read", rc, errno);
            return false;
        }
        if (count == 0) break;
        reg = pcrcUpdateData(reg, buffer, static_cast<uint32_t>(count));
        done += count;
        progress.Update(done);
    }
    *crc = reg;
    *size = done;
    return true;
}

}  // namespace

bool ChecksumFile(const char* argument, uint32_t* crc, uint64_t* size) {
    const bool isStdin = strcmp(argument, "-") == 0;
    const char* display = isStdin ? "standard input" : argument;
    unsigned char* buffer = static_cast<unsigned char*>(malloc(kBlockSize));
    if (!buffer) {
        ReportFileError(display, "cannot allocate the read buffer", DUV_OUT_OF_MEMORY, 0);
        return false;
    }
    errno = 0;
    PFile* file = isStdin ? stdin : platform::OpenInput(argument);
    if (!file) {
        ReportFileError(display, "cannot open", DUV_OPEN_ERROR, errno);
        free(buffer);
        return false;
    }
    const bool ok = ChecksumStream(file, display, buffer, crc, size);
    if (!isStdin) pfclose(file);
    free(buffer);
    return ok;
}

}  // namespace duv_tool
