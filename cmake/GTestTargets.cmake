# SPDX-License-Identifier: MIT
# Provides GTest::gtest and GTest::gtest_main for the test suite.
#
# A native build uses the installed package. A cross build cannot: the
# installed libraries are the build machine's, so GoogleTest is compiled for
# the target from the sources that Debian's googletest package ships.
option(DUV_GTEST_FROM_SOURCE "Compile GoogleTest from DUV_GTEST_SOURCE_DIR" ${CMAKE_CROSSCOMPILING})
set(DUV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")

function(duv_add_googletest_from_source)
  if(NOT EXISTS ${DUV_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${DUV_GTEST_SOURCE_DIR}: install googletest")
  endif()
  # Static, without GoogleMock, nothing installed; these stay local to the
  # function and so do not leak into the library's own settings.
  set(BUILD_SHARED_LIBS OFF)
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  add_subdirectory(${DUV_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its code is not ours to keep warning-free for every compiler and target;
  # it is optimised as the test programs are (DUV_TEST_OPTIMIZATION), which
  # makes the largest file of a cross stage's build compile in two thirds
  # of the time.
  target_compile_options(gtest PRIVATE -w ${DUV_TEST_OPTIMIZATION})
  target_compile_options(gtest_main PRIVATE -w ${DUV_TEST_OPTIMIZATION})
  # GoogleTest names its targets GTest::gtest and GTest::gtest_main itself
  # from 1.11 on; older sources need the aliases made here.
  foreach(name gtest gtest_main)
    if(NOT TARGET GTest::${name})
      add_library(GTest::${name} ALIAS ${name})
    endif()
  endforeach()
endfunction()

if(DUV_GTEST_FROM_SOURCE)
  duv_add_googletest_from_source()
else()
  find_package(GTest REQUIRED)
endif()
