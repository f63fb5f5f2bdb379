// SPDX-License-Identifier: MIT
#include "DUV_ReturnCode.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::array<const char*, 28> kNames = {
    "DUV_SUCCESS",
    "DUV_CONTINUE_PROCESSING",
    "DUV_FATAL_ERROR",
    "DUV_BUFFER_OVERFLOW",
    "DUV_OPEN_ERROR",
    "DUV_ALREADY_OPEN",
    "DUV_CLOSE_ERROR",
    "DUV_ALREADY_CLOSED",
    "DUV_READ_ERROR",
    "DUV_WRITE_ERROR",
    "DUV_FLUSH_ERROR",
    "DUV_SEEK_ERROR",
    "DUV_OUT_OF_MEMORY",
    "DUV_ARGUMENT_OUT_OF_BOUNDS",
    "DUV_NO_MATCH_ERROR",
    "DUV_INVALID_ARGUMENT",
    "DUV_NOT_SUPPORTED",
    "DUV_INVALID_STATE",
    "DUV_THREAD_CREATION_ERROR",
    "DUV_IDENTIFIER_COLLISION",
    "DUV_TIMED_OUT",
    "DUV_INVALID_RESULT_TYPE",
    "DUV_NOT_IMPLEMENTED",
    "DUV_CONNECTION_RESET_BY_PEER",
    "DUV_PROCESS_CREATE_ERROR",
    "DUV_TTS_NO_ENGINE",
    "DUV_MUTEX_CREATION_ERROR",
    "DUV_DEADLOCK",
};

// The table is indexed by the code, so a name out of place is a wrong name.
static_assert(std::string_view(kNames[DUV_SUCCESS]) == "DUV_SUCCESS");
static_assert(std::string_view(kNames[DUV_BUFFER_OVERFLOW]) == "DUV_BUFFER_OVERFLOW");
static_assert(std::string_view(kNames[DUV_INVALID_ARGUMENT]) == "DUV_INVALID_ARGUMENT");
static_assert(std::string_view(kNames[DUV_INVALID_STATE]) == "DUV_INVALID_STATE");
static_assert(std::string_view(kNames[DUV_DEADLOCK]) == "DUV_DEADLOCK");
static_assert(kNames.size() == DUV_DEADLOCK + 1);

}  // namespace

extern "C" {

const char* DUV_rc2str(DUV_ReturnCode rc) {
    // Negative codes become huge unsigned values and fall out with the rest.
    const auto index = static_cast<uint32_t>(rc);
    return index < kNames.size() ? kNames[index] : "invalid return code";
}

}  // extern "C"
