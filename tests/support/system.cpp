// SPDX-License-Identifier: MIT
#include "system.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace duv_test {

namespace {

// The views that make up a HugeString: large enough that few are needed,
// a multiple of every system's mapping granularity.
constexpr size_t kChunk = size_t{1} << 24;

// The run and its terminator fill whole chunks, its start inside the first.
size_t chunksFor(size_t length) {
    return (length + kChunk) / kChunk;
}

// The last chunk is the one of private memory: the run's end and its NUL.
bool endRun(char* last) {
    std::memset(last, 'a', kChunk - 1);
    last[kChunk - 1] = '\0';
    return true;
}

}  // namespace

HugeString::HugeString(size_t length) : length_(length), chunks_(chunksFor(length)) {
    if (sizeof(void*) < 8) return;
    char* last = mapChunks();
    if (!last) return;
    base_ = range_ + (chunks_ * kChunk - (length + 1));
    ok_ = endRun(last);
}

#if defined(_WIN32)

char PathSeparator() {
    return '\\';
}

std::string ResolvedPath(const std::string& path) {
    char full[MAX_PATH];
    char longName[MAX_PATH];
    if (!_fullpath(full, path.c_str(), sizeof full)) return path;
    const DWORD n = GetLongPathNameA(full, longName, sizeof longName);
    return n > 0 && n < sizeof longName ? std::string(longName, n) : std::string(full);
}

std::string CurrentDir() {
    char buffer[MAX_PATH];
    return _getcwd(buffer, sizeof buffer) ? buffer : "";
}

bool OpenPipe(int fds[2]) {
    return _pipe(fds, 4096, _O_BINARY) == 0;
}

PageBeforeGuard::PageBeforeGuard() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page_ = info.dwPageSize;
    void* base = VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old;
    if (base && !VirtualProtect(static_cast<char*>(base) + page_, page_, PAGE_NOACCESS, &old)) {
        VirtualFree(base, 0, MEM_RELEASE);
        base = nullptr;
    }
    base_ = static_cast<char*>(base);
}

PageBeforeGuard::~PageBeforeGuard() {
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
}

bool IsOpenDescriptor(int fd) {
    return _get_osfhandle(fd) != -1;
}

// Windows has no full device: a pipe whose reading end is gone refuses
// every write the same way.
std::FILE* OpenFullStream() {
    int fds[2];
    if (!OpenPipe(fds)) return nullptr;
    _close(fds[0]);
    return _fdopen(fds[1], "wb");
}

// Windows maps a view only into free address space: the run's range is
// found by reserving it, then released and filled with views one by one.
// Nothing else in the process maps memory meanwhile.
char* HugeString::mapChunks() {
    void* range = VirtualAlloc(nullptr, chunks_ * kChunk, MEM_RESERVE, PAGE_NOACCESS);
    if (!range) return nullptr;
    VirtualFree(range, 0, MEM_RELEASE);
    range_ = static_cast<char*>(range);
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kChunk, nullptr);
    if (!block) return nullptr;
    void* first = MapViewOfFileEx(block, FILE_MAP_WRITE, 0, 0, kChunk, range_);
    bool mapped = first != nullptr;
    if (mapped) std::memset(first, 'a', kChunk);
    for (size_t i = 1; mapped && i + 1 < chunks_; ++i)
        mapped = MapViewOfFileEx(block, FILE_MAP_READ, 0, 0, kChunk, range_ + i * kChunk);
    CloseHandle(block);
    char* last = range_ + (chunks_ - 1) * kChunk;
    return mapped && VirtualAlloc(last, kChunk, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) ? last : nullptr;
}

HugeString::~HugeString() {
    if (!range_) return;
    for (size_t i = 0; i + 1 < chunks_; ++i) UnmapViewOfFile(range_ + i * kChunk);
    VirtualFree(range_ + (chunks_ - 1) * kChunk, 0, MEM_RELEASE);
}

#else

char PathSeparator() {
    return '/';
}

std::string ResolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? resolved : path;
}

std::string CurrentDir() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

bool OpenPipe(int fds[2]) {
    return pipe(fds) == 0;
}

PageBeforeGuard::PageBeforeGuard() : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void* base = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    if (mprotect(static_cast<char*>(base) + page_, page_, PROT_NONE) != 0) {
        munmap(base, 2 * page_);
        return;
    }
    base_ = static_cast<char*>(base);
}

PageBeforeGuard::~PageBeforeGuard() {
    if (base_) munmap(base_, 2 * page_);
}

bool IsOpenDescriptor(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

std::FILE* OpenFullStream() {
    return std::fopen("/dev/full", "w");
}

// One mapping of the whole range, then a view of one block in each chunk
// over it; the last chunk is private.
char* HugeString::mapChunks() {
    void* range = mmap(nullptr, chunks_ * kChunk, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED) return nullptr;
    range_ = static_cast<char*>(range);
    FILE* block = std::tmpfile();
    if (!block) return nullptr;
    std::vector<char> fill(kChunk, 'a');
    bool mapped = std::fwrite(fill.data(), 1, kChunk, block) == kChunk && std::fflush(block) == 0;
    for (size_t i = 0; mapped && i + 1 < chunks_; ++i)
        mapped = mmap(range_ + i * kChunk, kChunk, PROT_READ, MAP_SHARED | MAP_FIXED, fileno(block), 0) != MAP_FAILED;
    std::fclose(block);
    char* last = range_ + (chunks_ - 1) * kChunk;
    return mapped && mmap(last, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
                         MAP_FAILED
               ? last
               : nullptr;
}

HugeString::~HugeString() {
    if (range_) munmap(range_, chunks_ * kChunk);
}

#endif

}  // namespace duv_test
