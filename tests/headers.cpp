// SPDX-License-Identifier: MIT
// The public headers, the C++ layer's among them, as a C++ program sees
// them, built in each C++ standard they promise; any warning fails the
// build.
//
// A program's own headers may be guarded by the bare module names that
// the library's headers once used: with each of them defined first, every
// declaration must still be seen (the function below names one from each).
#define ARRAYLIST_H
#define ARRAYLISTIMPL_H
#define DUV_EXPORT_H
#define DUV_RETURNCODE_H
#define LCHAR_H
#define PFILEWRAP_H
#define PFILEWRAPUNIX_OS_SPECIFIC_H
#define PSTACKSIZE_H
#define PLASTERROR_H
#define PCPUTIMER_H
#define PCRC_H
#define PENDIAN_H
#define PHASHTABLE_H
#define PLOG_H
#define PTIMESTAMP_H
#define PTYPES_H

#include <DUV_Portable.h>
#include <DUV_Portable.hpp>

int duvHeadersInCxx(PFile* file);
int duvHeadersInCxx(PFile* file) {
    // A name from each header, so that a header hidden by a guard fails to
    // compile here rather than passing unseen.
    (void)&ArrayListAdd;
    (void)&ArrayList_Add;
    (void)&DUV_rc2str;
    (void)&lstrtob;
    (void)&pfopen;
    (void)&pf_get_cwd;
    (void)&PSTACK_SIZE_GET;
    (void)&printGetLastErrorInternal;
    (void)&PCPUTimerCreate;
    (void)&pcrcComputeData;
    (void)&swap_byte_order;
    (void)&PHashTableCreate;
    (void)&PLogError;
    (void)&PTimeStampDiff;
    (void)&isNumber;
    return pfprintf(file, "%s %d\n", DUV_PORTABLE_VERSION_STRING, DUV_PORTABLE_VERSION);
}
