// SPDX-License-Identifier: MIT
// The paths of a processor without a family of its own: the portable loops.
#include "crc/paths.h"
#include "crc/portable.h"

namespace pcrc {
namespace {

constexpr Path kPaths[] = {
    kSlicingPath,
};

constexpr StringPath kStringPaths[] = {
    kPlainStringPath,
};

}  // namespace

std::span<const Path> updatePaths() {
    return kPaths;
}

std::span<const StringPath> stringPaths() {
    return kStringPaths;
}

}  // namespace pcrc
