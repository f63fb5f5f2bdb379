// SPDX-License-Identifier: MIT
// The CRC-32 of a whole file. A large regular file is read in parallel
// parts, each part's CRC computed on a thread of its own and the parts'
// CRCs joined with pcrcCombine; anything else is read through the
// library's streams in large blocks.
#include <errno.h>
#include <stdlib.h>

#include <atomic>
#ifdef DUV_TOOL_TEST_HOOKS
#include <filesystem>
#include <system_error>
#endif

#include "platform.h"
#include "tool.h"

namespace duv_tool {
namespace {

// The register's preset: the library's CRC of no bytes, so that the tool
// holds no rule of the CRC's own.
uint32_t crcPreset() {
    return pcrcComputeData(nullptr, 0);
}

// ---- Test hooks -------------------------------------------------------------

// Faults at moments that a test cannot time from outside, in the tool of a
// Debug build only; a release build has none of them.
namespace test_hooks {
#ifdef DUV_TOOL_TEST_HOOKS
// DUV_TEST_SHRINK_TO=N cuts a file that is to be read in parts down to N
// bytes once its size was taken, before its first read.
void ShrinkBeforeTheRead(const char* name) {
    const char* size = getenv("DUV_TEST_SHRINK_TO");
    if (!size) return;
    std::error_code ignored;
    std::filesystem::resize_file(name, strtoull(size, nullptr, 10), ignored);
}
// DUV_TEST_NO_READER=1: no part gets a reader, as when memory runs out.
bool NoReader() {
    return getenv("DUV_TEST_NO_READER") != nullptr;
}
#else
void ShrinkBeforeTheRead(const char*) {}
bool NoReader() {
    return false;
}
#endif
}  // namespace test_hooks

// ---- Read buffers ------------------------------------------------------------

// Buffers that start on a page boundary: the system copies file data into
// a buffer one page at a time, and on some processors that copy runs at a
// third of its speed when the buffer starts part-way into a cache line.
constexpr size_t kPageSize = 4096;

struct AlignedBuffer {
    void* allocation = nullptr;
    unsigned char* bytes = nullptr;

    bool Allocate(size_t size) {
        allocation = malloc(size + kPageSize);
        if (!allocation) return false;
        const uintptr_t start = reinterpret_cast<uintptr_t>(allocation);
        bytes = reinterpret_cast<unsigned char*>((start + kPageSize - 1) & ~uintptr_t{kPageSize - 1});
        return true;
    }
    ~AlignedBuffer() { free(allocation); }
};

// ---- Reading in parallel parts ---------------------------------------------

// Each part is at least this long, so a file of less than two is streamed:
// below that, parts gained nothing over the stream (docs/performance.md,
// "What changed where measurement showed the time").
constexpr uint64_t kParallelMinimum = uint64_t{1} << 20;
// Each part is read in blocks of this size into a buffer of its own, so
// that the buffer stays in the processor's cache between the copy out of
// the system and the CRC.
constexpr size_t kPartBlock = size_t{256} << 10;
constexpr unsigned kMostParts = 64;

struct Part {
    uint64_t start, length;
    uint32_t crc;
    uint64_t done;
    int error;      // errno of a failed read, else 0
    bool unopened;  // no reader could be had: the file is to be streamed
};

// Closes a part's reader however the part ends.
struct FileAtGuard {
    platform::FileAt* reader;
    explicit FileAtGuard(platform::FileAt* opened) : reader(opened) {}
    ~FileAtGuard() {
        if (reader) platform::CloseFileAt(reader);
    }
    FileAtGuard(const FileAtGuard&) = delete;
    FileAtGuard& operator=(const FileAtGuard&) = delete;
};

struct PartedRead {
    PFile* file;
    unsigned char* buffers;  // kPartBlock bytes for each part
    Part parts[kMostParts];
    std::atomic<uint64_t> done{0};
    Progress* progress;
};

// Reads one part to its length, or to the end of the file if that comes
// first, and leaves its CRC, continued from part->crc, in part->crc.
void ChecksumPart(PartedRead* read, unsigned index) {
    Part& part = read->parts[index];
    unsigned char* buffer = read->buffers + size_t{index} * kPartBlock;
    const FileAtGuard at(test_hooks::NoReader() ? nullptr : platform::OpenFileAt(read->file));
    if (!at.reader) {
        part.unopened = true;
        return;
    }
    while (part.done < part.length) {
        const uint64_t left = part.length - part.done;
        size_t count = 0;
        if (!platform::ReadFileAt(at.reader,
                                  buffer,
                                  left < kPartBlock ? static_cast<size_t>(left) : kPartBlock,
                                  part.start + part.done,
                                  &count)) {
            part.error = errno;
            return;
        }
        if (count == 0) return;
        part.crc = pcrcUpdateData(part.crc, buffer, static_cast<uint32_t>(count));
        part.done += count;
        const uint64_t total = read->done.fetch_add(count, std::memory_order_relaxed) + count;
        if (index == 0) read->progress->Update(total);
    }
}

void ChecksumPartOnThread(void* context, unsigned index) {
    ChecksumPart(static_cast<PartedRead*>(context), index);
}

// The CRC of a regular file of the given size in parts, one per processor.
// A file that shrinks while it is read is read again in one part; whatever
// it grew by is read after the parts. Returns false with *error set when a
// read fails, and when the buffers or a reader cannot be had with *error
// 0, for the caller to stream the file instead.
bool ChecksumInParts(PFile* file, uint64_t size, Progress* progress, uint32_t* crc, uint64_t* length, int* error) {
    unsigned count = platform::UsableProcessorCount();
    if (count > kMostParts) count = kMostParts;
    if (count > size / kParallelMinimum) count = static_cast<unsigned>(size / kParallelMinimum);
    if (count < 2) count = 1;
    *error = 0;
    AlignedBuffer buffers;
    if (!buffers.Allocate(size_t{count} * kPartBlock)) return false;
    PartedRead parted{};
    PartedRead* read = &parted;
    read->file = file;
    read->buffers = buffers.bytes;
    read->progress = progress;
    // Parts of whole blocks, the last taking the remainder.
    const uint64_t blocks = size / kPartBlock;
    for (unsigned i = 0; i < count; ++i) {
        const uint64_t first = blocks * i / count, end = i + 1 == count ? size : blocks * (i + 1) / count * kPartBlock;
        // Each part's CRC from the preset, as pcrcCombine joins them.
        read->parts[i] = Part{first * kPartBlock, end - first * kPartBlock, crcPreset(), 0, 0, false};
    }
    platform::RunParts(count, ChecksumPartOnThread, read);

    bool whole = true;
    uint32_t reg = read->parts[0].crc;
    for (unsigned i = 0; i < count; ++i) {
        const Part& part = read->parts[i];
        if (part.unopened) return false;
        if (part.error) {
            *error = part.error;
            break;
        }
        whole = whole && part.done == part.length;
        if (i > 0) reg = pcrcCombine(reg, part.crc, part.done);
    }
    if (!*error) {
        // Shrunk: once more from the start, to the end as it is now. Grown
        // (or not): on from the planned size to the end.
        Part& rest = read->parts[0];
        rest = whole ? Part{size, UINT64_MAX - size, reg, 0, 0, false} : Part{0, UINT64_MAX, crcPreset(), 0, 0, false};
        ChecksumPart(read, 0);
        if (rest.unopened) return false;
        *error = rest.error;
        *crc = rest.crc;
        *length = rest.start + rest.done;
    }
    return *error == 0;
}

// ---- Reading as a stream ---------------------------------------------------

// Feeds file to its end through the CRC. Reports a failure and returns false.
bool ChecksumStream(PFile* file, const char* display, unsigned char* buffer, Progress* progress, uint32_t* crc,
                    uint64_t* size) {
    uint32_t reg = crcPreset();
    uint64_t done = 0;
    for (;;) {
        size_t count = kBlockSize;
        errno = 0;
        const DUV_ReturnCode rc = PFileRead(file, buffer, 1, &count);
        if (rc != DUV_SUCCESS) {
            ReportFileError(display, "cannot read", errno);
            return false;
        }
        if (count == 0) break;
        reg = pcrcUpdateData(reg, buffer, static_cast<uint32_t>(count));
        done += count;
        progress->Update(done);
    }
    *crc = reg;
    *size = done;
    return true;
}

// Standard input is streamed whatever it is: it may not start at offset 0.
bool ChecksumOpenFile(PFile* file, bool isStdin, const char* display, uint32_t* crc, uint64_t* size) {
    bool regular = false;
    int64_t length = -1;
    if (!platform::InspectStream(file, &regular, &length)) regular = false;
    Progress progress(display, regular ? length : -1);
    if (regular && !isStdin && static_cast<uint64_t>(length) >= 2 * kParallelMinimum) {
        test_hooks::ShrinkBeforeTheRead(display);
        int error = 0;
        if (ChecksumInParts(file, static_cast<uint64_t>(length), &progress, crc, size, &error)) return true;
        if (error) {
            ReportFileError(display, "cannot read", error);
            return false;
        }
    }
    AlignedBuffer buffer;
    if (!buffer.Allocate(kBlockSize)) {
        ReportFileError(display, "cannot allocate the read buffer", ENOMEM);
        return false;
    }
    return ChecksumStream(file, display, buffer.bytes, &progress, crc, size);
}

}  // namespace

bool ChecksumFile(const char* argument, uint32_t* crc, uint64_t* size, bool* missing) {
    PFile* file = OpenInput(argument, nullptr, false, missing);
    if (!file) return false;
    const bool ok = ChecksumOpenFile(file, file == stdin, InputName(argument), crc, size);
    CloseInput(file);
    return ok;
}

}  // namespace duv_tool
