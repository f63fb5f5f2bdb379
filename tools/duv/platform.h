/* SPDX-License-Identifier: MIT */
// What duv needs from its operating system, in one place: binary standard
// streams, the console, a steady clock, what kind of file a name or a stream
// is, and the steps of an all-or-nothing replacement of a file.
// platform_unix.cpp and platform_win32.cpp implement it; the build picks one.
#pragma once

#include <stddef.h>
#include <stdint.h>
#ifndef _WIN32
#include <sys/types.h>
#endif

#include <DUV_Portable.h>

namespace duv_tool::platform {

// ---- Standard streams, console, clock --------------------------------

// Standard input and output carry bytes as they are: no newline
// translation, no end of file at a ^Z. Call before the first read or write.
void UseBinaryStandardStreams();

// Whether stream is an interactive terminal on which a progress line can be
// rewritten in place ("\r", then erase to the end of the line).
bool IsProgressTerminal(PFile* stream);

// Seconds from a fixed moment, never going backwards.
double MonotonicSeconds();

// A write past the process's file-size limit fails with EFBIG rather than
// ending the process, so that the usual clean-up runs; the same signal from
// another process still ends it (unless the process was started with it
// ignored). Call once at start.
void FailWritesPastFileSizeLimit();

// ---- Files -----------------------------------------------------------

enum class FileKind { kMissing, kLink, kRegular, kOther };

// What the result of a replacement takes over from the file it replaces:
// the permission bits and, where the process may set them, the owner and
// group. Windows has no owner to give away and no bits beyond read-only.
#ifdef _WIN32
struct FileKeep {
    bool readOnly = false;
};
#else
struct FileKeep {
    mode_t mode = 0;
    uid_t owner = static_cast<uid_t>(-1);  // -1: the process's
    gid_t group = static_cast<gid_t>(-1);
};
#endif

// The kind of file that name names, a final symbolic link not followed.
// For a regular file, keep receives what a replacement of it keeps.
// kMissing leaves errno set.
FileKind InspectName(const char* name, FileKeep* keep);

// What the symbolic link name leads to, every link followed. kMissing,
// with errno set, when it cannot be followed: ENOENT only when it dangles.
// For a regular file, keep receives what a replacement of it keeps and
// *path its name with no link left, malloc'd, or nullptr with errno set
// when it has none (a /proc link to a deleted file, say).
FileKind FollowLink(const char* name, FileKeep* keep, char** path);

// What a new file gets: the permission bits that the process's file
// creation mask leaves of read and write for everyone.
FileKeep NewFileKeep();

// Whether the file open as stream is a regular file, and how many bytes it
// holds from the stream's current position on (-1 when it is not regular).
// Returns false with errno set when the system cannot tell.
bool InspectStream(PFile* stream, bool* regular, int64_t* size);

// Opens name for reading in binary mode; nullptr with errno set, EISDIR
// for a directory on every system. With withoutWaiting, an open that would
// wait (a FIFO with no writer, some devices) returns at once instead, for
// a caller that reads only regular files to refuse.
PFile* OpenInput(const char* name, bool withoutWaiting);

// The last component of path: after its last directory separator ('/', and
// on Windows also '\\' and a drive's ':'), or path itself.
const char* BaseName(const char* path);

// ---- Replacing a file ------------------------------------------------

// Creates a new file from nameTemplate, whose last six characters "XXXXXX"
// are replaced in place to make the name unique, with the mode and owner
// of keep where the system has them, open for writing in binary mode.
// Returns nullptr with errno set. Until ForgetTemporary, an interrupt (on
// POSIX every signal that ends a process by default and that the process was
// not started with ignored, a fault of its own aside; Ctrl+C or a closed
// console on Windows) removes the file before the process ends as the
// interrupt would end it. On Windows the file also vanishes when the process
// ends in any other way, until SyncTemporary.
PFile* CreateTemporary(char* nameTemplate, const FileKeep& keep);

// Makes what was written to the flushed stream durable (fsync, or
// FlushFileBuffers) and keeps the file past its close. Returns false with
// errno set.
bool SyncTemporary(PFile* stream);

// Renames the closed file temp over target, replacing target if it exists,
// gives the result what keep says, and makes the rename durable where the
// system can. Returns false with errno set; target is then unchanged.
// Once the rename is done the replacement has succeeded: from just before
// it to the end of the process, an interrupt neither removes the file nor
// ends the process (it waits, and is lost when the process exits), so that
// the exit status cannot report as failed a replacement that was made.
bool ReplaceWith(const char* temp, const char* target, const FileKeep& keep);

// Removes the file name; a failure is ignored (it may already be gone).
void RemoveFile(const char* name);

// The temporary file is no longer an interrupt's to remove: it has been
// renamed or removed. One temporary file at a time.
void ForgetTemporary();

// ---- Reading one file in parallel parts ------------------------------

// A reader of the file open as a stream at any offset, neither using nor
// moving the stream's buffer. Each thread that reads at once opens one of
// its own: Windows makes the reads through one handle wait for each other.
struct FileAt;

// nullptr with errno set.
FileAt* OpenFileAt(PFile* file);
void CloseFileAt(FileAt* at);

// Reads up to count bytes at offset and sets *done to the number read: 0
// only at the end of the file. On failure returns false with errno set.
bool ReadFileAt(FileAt* at, void* buffer, size_t count, uint64_t offset, size_t* done);

// The number of processors this process may run on, at least 1.
unsigned UsableProcessorCount();

// Runs work(context, i) for every i below count, part 0 on the calling
// thread and each other part on a thread of its own, and returns once all
// have finished. A part whose thread cannot be started runs on the calling
// thread after part 0.
void RunParts(unsigned count, void (*work)(void* context, unsigned part), void* context);

}  // namespace duv_tool::platform
