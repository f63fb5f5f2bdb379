// SPDX-License-Identifier: MIT
// The platform layer on Windows: the C runtime where it does what POSIX
// does, Win32 where it does not. Names are the runtime's narrow names, as
// the library's streams take them.
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <atomic>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace duv_tool::platform {

namespace {

// The errno of a Win32 error, so that messages read as they do on POSIX.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        default:
            return EIO;
    }
}

void SetErrnoFromLastError() {
    errno = ErrnoOf(GetLastError());
}

// A binary stream over handle; closes handle when it cannot make one.
PFile* StreamOf(HANDLE handle, int access, const char* mode) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), access | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    PFile* stream = _fdopen(fd, mode);
    if (!stream) _close(fd);
    return stream;
}

HANDLE HandleOf(PFile* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

}  // namespace

// ---- Standard streams, console, clock --------------------------------

// Standard error too, so that every byte duv writes is the same as on
// POSIX; a console starts a new line at a bare line feed.
void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// _isatty is true for every character device, NUL included; only a console
// has a console mode. The console must also take the escape that erases
// the rest of the line, which consoles before Windows 10 do not.
bool IsProgressTerminal(PFile* stream) {
    const HANDLE handle = HandleOf(stream);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

double MonotonicSeconds() {
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Windows sets no limit on the size of a process's files.
void FailWritesPastFileSizeLimit() {}

// ---- Files -----------------------------------------------------------

namespace {

// Devices and pipes are kOther; so is a directory.
FileKind KindOfHandle(HANDLE handle, bool* readOnly, int64_t* size) {
    if (GetFileType(handle) != FILE_TYPE_DISK) return FileKind::kOther;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return FileKind::kOther;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::kOther;
    *readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    *size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    return FileKind::kRegular;
}

// Whether the open name is a symbolic link itself; other reparse points
// (mount points, placeholders of cloud files) are what they stand for.
bool IsSymbolicLink(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info;
    return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info) &&
           (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && info.ReparseTag == IO_REPARSE_TAG_SYMLINK;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

// Opened for its attributes alone, so that devices such as NUL show as
// what they are; a file that cannot be opened at all (locked, say) is
// judged by its attributes.
FileKind InspectName(const char* name, FileKeep* keep) {
    bool readOnly = false;
    int64_t size = 0;
    FileKind kind;
    const HANDLE handle = CreateFileA(name,
                                      FILE_READ_ATTRIBUTES,
                                      kShareAll,
                                      nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        kind = IsSymbolicLink(handle) ? FileKind::kLink : KindOfHandle(handle, &readOnly, &size);
        CloseHandle(handle);
    } else {
        const DWORD attributes = GetFileAttributesA(name);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            SetErrnoFromLastError();
            return FileKind::kMissing;
        }
        kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::kOther : FileKind::kRegular;
        readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
    if (kind == FileKind::kRegular) keep->readOnly = readOnly;
    return kind;
}

// Opened with the links followed; a regular file's path is the system's
// own name of it, in its "\\?\" form, which every call here takes.
FileKind FollowLink(const char* name, FileKeep* keep, char** path) {
    *path = nullptr;
    const HANDLE handle =
        CreateFileA(name, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return FileKind::kMissing;
    }
    bool readOnly = false;
    int64_t size = 0;
    const FileKind kind = KindOfHandle(handle, &readOnly, &size);
    if (kind == FileKind::kRegular) {
        keep->readOnly = readOnly;
        // The size asked for counts the terminator, Wine's does not: one
        // byte more serves both.
        const DWORD want = GetFinalPathNameByHandleA(handle, nullptr, 0, FILE_NAME_NORMALIZED) + 1;
        char* full = want > 1 ? static_cast<char*>(malloc(want)) : nullptr;
        const DWORD length = full ? GetFinalPathNameByHandleA(handle, full, want, FILE_NAME_NORMALIZED) : 0;
        if (length == 0 || length >= want) {
            free(full);
            full = nullptr;
            errno = ENOENT;
        }
        *path = full;
    }
    CloseHandle(handle);
    return kind;
}

// A new file is writable; the runtime's creation mask cannot take the
// owner's write permission, the only one that Windows keeps.
FileKeep NewFileKeep() {
    return FileKeep{};
}

bool InspectStream(PFile* stream, bool* regular, int64_t* size) {
    const HANDLE handle = HandleOf(stream);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    bool readOnly = false;
    *regular = KindOfHandle(handle, &readOnly, size) == FileKind::kRegular;
    if (!*regular) {
        *size = -1;
        return true;
    }
    // Standard input may come already read part-way: what is left counts.
    const int64_t offset = _ftelli64(stream);
    if (offset < 0) return false;
    *size = *size > offset ? *size - offset : 0;
    return true;
}

// Shared for deletion, as POSIX files are: an in-place swap renames its
// result over the input it still has open. The system refuses to open a
// directory as a file with "access denied", which would read as a
// permission problem. No open waits here, so withoutWaiting changes nothing.
PFile* OpenInput(const char* name, bool) {
    const HANDLE handle =
        CreateFileA(name, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesA(name);
        const bool directory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        errno = error == ERROR_ACCESS_DENIED && directory ? EISDIR : ErrnoOf(error);
        return nullptr;
    }
    return StreamOf(handle, _O_RDONLY, "rb");
}

const char* BaseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\' || *p == ':') base = p + 1;
    }
    return base;
}

// ---- Replacing a file ------------------------------------------------

namespace {

// Names that differ only in case are one name here: digits and lower case.
constexpr char kNameChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kNameAttempts = 100;

// Six characters of a name no other process is likely to pick at the same
// moment: the process, the time and a counter, mixed.
void FillUniqueName(char* x, uint64_t* state) {
    uint64_t z = (*state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    for (int i = 0; i < 6; ++i, z /= sizeof kNameChars - 1) {
        x[i] = kNameChars[z % (sizeof kNameChars - 1)];
    }
}

// A file marked for removal vanishes when its last handle closes, which
// the system does for a process that ends in any way at all.
bool MarkForRemoval(HANDLE handle, bool remove) {
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// The temporary file that the console's interrupt handler removes.
std::atomic<const char*> pendingTemp{nullptr};

// The handler runs on a thread of its own, at any moment of the rename: the
// lock makes the rename and the interrupt happen one after the other, so
// that either the interrupt removes the file and the rename is not tried, or
// the rename is made and the interrupt no longer ends the process.
SRWLOCK renameLock = SRWLOCK_INIT;
bool renamed = false;      // under renameLock
bool interrupted = false;  // under renameLock

// Runs when Ctrl+C, Ctrl+Break or the closing of the console ends the
// process; returning FALSE lets the default handler end it.
BOOL WINAPI RemovePendingOnInterrupt(DWORD) {
    AcquireSRWLockExclusive(&renameLock);
    const bool replaced = renamed;
    const char* temp = pendingTemp.exchange(nullptr);
    if (temp) DeleteFileA(temp);
    interrupted = !replaced;
    ReleaseSRWLockExclusive(&renameLock);
    return replaced ? TRUE : FALSE;
}

}  // namespace

// The removal mark covers a process that is killed, from a moment after
// the creation on (nothing closes that moment); the console's handler
// covers an interrupt after SyncTemporary, when the mark is gone and the
// file not yet renamed.
PFile* CreateTemporary(char* nameTemplate, const FileKeep&) {
    static bool caught = false;
    if (!caught) caught = SetConsoleCtrlHandler(RemovePendingOnInterrupt, TRUE) != 0;
    char* x = nameTemplate + strlen(nameTemplate) - 6;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    uint64_t state = (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^ static_cast<uint64_t>(now.QuadPart);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        FillUniqueName(x, &state);
        const HANDLE handle = CreateFileA(nameTemplate,
                                          GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE,
                                          nullptr,
                                          CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL,
                                          nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            errno = ErrnoOf(error);
            return nullptr;
        }
        if (!MarkForRemoval(handle, true)) {
            const int err = ErrnoOf(GetLastError());
            CloseHandle(handle);
            DeleteFileA(nameTemplate);
            errno = err;
            return nullptr;
        }
        // From here a close removes the file.
        PFile* stream = StreamOf(handle, _O_WRONLY, "wb");
        if (stream) pendingTemp.store(nameTemplate);
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

bool SyncTemporary(PFile* stream) {
    const HANDLE handle = HandleOf(stream);
    if (!FlushFileBuffers(handle) || !MarkForRemoval(handle, false)) {
        SetErrnoFromLastError();
        return false;
    }
    return true;
}

namespace {

// MoveFileEx will not replace a read-only file, which rename on POSIX does
// when the directory allows it: the attribute is lifted for the move and put
// back if the move fails.
bool MoveOver(const char* temp, const char* target, const FileKeep& keep) {
    const DWORD old = GetFileAttributesA(target);
    const bool lifted =
        old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY) &&
        SetFileAttributesA(
            target,
            (old & ~DWORD{FILE_ATTRIBUTE_READONLY}) ? (old & ~DWORD{FILE_ATTRIBUTE_READONLY}) : FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const int err = ErrnoOf(GetLastError());
        if (lifted) SetFileAttributesA(target, old);
        errno = err;
        return false;
    }
    if (keep.readOnly) {
        const DWORD now = GetFileAttributesA(target);
        if (now != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(target, now | FILE_ATTRIBUTE_READONLY);
    }
    return true;
}

}  // namespace

bool ReplaceWith(const char* temp, const char* target, const FileKeep& keep) {
    AcquireSRWLockExclusive(&renameLock);
    const bool done = !interrupted && MoveOver(temp, target, keep);
    if (done) {
        pendingTemp.store(nullptr);
        renamed = true;
    } else if (interrupted) {
        errno = EINTR;  // the handler has removed the file; the process is ending
    }
    const int err = errno;
    ReleaseSRWLockExclusive(&renameLock);
    errno = err;
    return done;
}

void RemoveFile(const char* name) {
    DeleteFileA(name);
}

void ForgetTemporary() {
    pendingTemp.store(nullptr);
}

// ---- Reading one file in parallel parts ------------------------------

// A handle of its own, from ReOpenFile: the reads of one synchronous
// handle wait for each other, whatever offsets they name. Where the system
// cannot reopen the file, the stream's own handle serves, only slower.
struct FileAt {
    HANDLE handle;
    bool own;
};

FileAt* OpenFileAt(PFile* file) {
    auto* at = static_cast<FileAt*>(malloc(sizeof(FileAt)));
    if (!at) {
        errno = ENOMEM;
        return nullptr;
    }
    const HANDLE shared = HandleOf(file);
    at->handle = ReOpenFile(shared, GENERIC_READ, kShareAll, FILE_FLAG_SEQUENTIAL_SCAN);
    at->own = at->handle != INVALID_HANDLE_VALUE;
    if (!at->own) at->handle = shared;
    return at;
}

void CloseFileAt(FileAt* at) {
    if (at->own) CloseHandle(at->handle);
    free(at);
}

bool ReadFileAt(FileAt* at, void* buffer, size_t count, uint64_t offset, size_t* done) {
    // One call reads at most a DWORD's worth; callers ask for far less.
    const DWORD want = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    OVERLAPPED where = {};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(at->handle, buffer, want, &got, &where)) {
        const DWORD error = GetLastError();
        if (error != ERROR_HANDLE_EOF) {
            errno = ErrnoOf(error);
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

}  // namespace duv_tool::platform
