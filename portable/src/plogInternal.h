/* SPDX-License-Identifier: MIT */
// The library's own way of writing a failure to the log, in one place.
#pragma once

#include "DUV_ReturnCode.h"
#include "plog.h"

namespace duv {

// PLogError for the library's own failure reports: errno is left as the
// failing call had it, so a line that cannot be written (standard error
// full or closed) changes nothing the caller sees but the log.
int32_t logFailure(const LCHAR* format, ...) DUV_PRINTF_FORMAT(1, 2);

// Writes the code's name as the whole format of one log line and hands the
// code back, so that a check reads `return logCodeName(DUV_...)`. The names
// hold no '%', which is why a non-literal format is safe here.
inline DUV_ReturnCode logCodeName(DUV_ReturnCode rc) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    logFailure(DUV_rc2str(rc));
#pragma GCC diagnostic pop
    return rc;
}

}  // namespace duv
