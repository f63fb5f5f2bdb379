// SPDX-License-Identifier: MIT
// The paths of a processor without a family of its own: the portable loops.
#include "crc/paths.h"
#include "crc/portable.h"

namespace pcrc {
namespace {

constexpr Path kPaths[] = {kSlicingBy16Path};
constexpr StringPath kStringPaths[] = {kStrlenBlocksPath};

}  // namespace

constinit const Family family{kPaths, kStringPaths};

}  // namespace pcrc
