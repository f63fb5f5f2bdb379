// SPDX-License-Identifier: MIT
#include "streamPlatform.h"

namespace duv {

int formatToStream(std::FILE* file, const char* format, va_list args) {
    return std::vfprintf(file, format, args);
}

// ftell fails with EOVERFLOW itself where long cannot hold the position.
long tellStream(std::FILE* file) {
    return std::ftell(file);
}

}  // namespace duv
