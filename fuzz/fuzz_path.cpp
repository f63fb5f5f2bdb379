// SPDX-License-Identifier: MIT
// The absolute-path test against a model, for paths of every length, and
// the separator conversion.
//
// Input: the path itself, up to the first NUL.
#include <cstdint>
#include <string>

#include "PFileWrap.h"
#include "fuzz_common.h"

using duv_fuzz::GuardedBuffer;
using duv_fuzz::Input;

namespace {

// The longest path the private copy holds.
constexpr size_t kMaxPath = 1023;

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool modelAbsolute(const std::string& p) {
    if (p.empty()) return false;
    if (isSeparator(p[0])) return true;
    if (!duv_fuzz::isAsciiLetter(p[0])) return false;
    return p.size() >= 3 && p[1] == ':' && isSeparator(p[2]);
}

void checkAbsolute(const std::string& path) {
    GuardedBuffer buffer = GuardedBuffer::holding(path);
    int isAbsolute = 7;
    const DUV_ReturnCode rc = pf_is_path_absolute(buffer.data(), &isAbsolute);
    FUZZ_CHECK(buffer.str() == path);
    if (path.size() > kMaxPath) {
        // Beyond the design: refused, or decided from the first characters.
        if (rc != DUV_SUCCESS) {
            FUZZ_CHECK(isAbsolute == 7);
            return;
        }
    }
    FUZZ_CHECK(rc == DUV_SUCCESS);
    FUZZ_CHECK(isAbsolute == (modelAbsolute(path) ? 1 : 0));
}

void checkConvert(const std::string& path) {
    std::string expected = path;
    for (char& c : expected) {
        if (c == '\\') c = '/';
    }
    GuardedBuffer buffer = GuardedBuffer::holding(path);
    FUZZ_CHECK(pf_convert_backslashes_to_forwardslashes(buffer.data()) == DUV_SUCCESS);
    FUZZ_CHECK(buffer.str() == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const std::string path = in.rest();
    checkAbsolute(path);
    checkConvert(path);
    // Every length around the limit of the private copy, from this input.
    if (!path.empty() && path.size() < 8) {
        for (size_t n = kMaxPath - 2; n <= kMaxPath + 2; ++n) {
            std::string longPath = path;
            while (longPath.size() < n) longPath.push_back(path[longPath.size() % path.size()]);
            checkAbsolute(longPath);
        }
    }
    return 0;
}
