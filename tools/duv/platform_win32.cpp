// The platform layer on Windows.
#include "platform.h"

#include <errno.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

namespace duv_tool {

// ---- Reading one file in parallel parts ------------------------------------

namespace {

HANDLE FileHandle(PFile* file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

}  // namespace

bool RegularFileSize(PFile* file, uint64_t* size) {
    const HANDLE handle = FileHandle(file);
    LARGE_INTEGER length;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileSizeEx(handle, &length)) {
        return false;
    }
    *size = static_cast<uint64_t>(length.QuadPart);
    return true;
}

bool ReadFileAt(PFile* file, void* buffer, size_t count, uint64_t offset, size_t* done) {
    // One call reads at most a DWORD's worth; callers ask for far less.
    const DWORD want = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(FileHandle(file), buffer, want, &got, &at)) {
        if (GetLastError() != ERROR_HANDLE_EOF) {
            errno = EIO;
            return false;
        }
        got = 0;
    }
    *done = got;
    return true;
}

unsigned UsableProcessorCount() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        for (; process; process &= process - 1) ++count;
        return count;
    }
    return 1;
}

namespace {

struct PartThread {
    HANDLE thread;
    void (*work)(void*, unsigned);
    void* context;
    unsigned part;
};

DWORD WINAPI RunPartThread(LPVOID arg) {
    auto* t = static_cast<PartThread*>(arg);
    t->work(t->context, t->part);
    return 0;
}

}  // namespace

void RunParts(unsigned count, void (*work)(void* context, unsigned part), void* context) {
    auto* threads = static_cast<PartThread*>(calloc(count, sizeof(PartThread)));
    for (unsigned i = 1; threads && i < count; ++i) {
        threads[i] = PartThread{nullptr, work, context, i};
        threads[i].thread = CreateThread(nullptr, 0, RunPartThread, &threads[i], 0, nullptr);
    }
    work(context, 0);
    for (unsigned i = 1; i < count; ++i) {
        if (threads && threads[i].thread) {
            WaitForSingleObject(threads[i].thread, INFINITE);
            CloseHandle(threads[i].thread);
        } else {
            work(context, i);
        }
    }
    free(threads);
}

}  // namespace duv_tool
