# SPDX-License-Identifier: MIT
# The compiler's warnings and the language flags of the project's own code,
# set here alone.

# The stricter tier that CI keeps clean on the library and the tool. Off by
# default, so that a compiler newer than CI's does not stop a user's build.
option(DUV_MAINTAINER_WARNINGS
  "Add -Wshadow, -Wconversion and the other stricter warnings to the library and the tool" OFF)

# Every program built here: the tests, benchmarks, fuzz targets and examples
# take the list; warnings are errors where DUV_WARNINGS_AS_ERRORS says so.
set(DUV_WARNINGS -Wall -Wextra -Wpedantic)
if(DUV_WARNINGS_AS_ERRORS)
  list(APPEND DUV_WARNINGS -Werror)
endif()

# The library, its CRC objects and the tool link this target: the list
# above, the stricter tier where asked, and C++ without exceptions or RTTI,
# which nothing behind a C interface may throw or ask for.
add_library(DUV_Portable_warnings INTERFACE)
target_compile_options(DUV_Portable_warnings INTERFACE ${DUV_WARNINGS}
  "$<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions;-fno-rtti>")
if(DUV_MAINTAINER_WARNINGS)
  target_compile_options(DUV_Portable_warnings INTERFACE
    -Wshadow -Wconversion -Wsign-conversion -Wcast-qual -Wundef -Wdouble-promotion
    "$<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>")
endif()
