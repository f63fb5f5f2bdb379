// SPDX-License-Identifier: MIT
// The paths of a processor without a family of its own: the portable loops.
#include "crc/paths.h"
#include "crc/portable.h"

namespace pcrc {
namespace {

constexpr Path kPaths[] = {kSlicingPath};
constexpr StringPath kStringPaths[] = {kPlainStringPath};

}  // namespace

constinit const Family family{kPaths, kStringPaths};

}  // namespace pcrc
