# SPDX-License-Identifier: MIT
# Install rules: headers, the library, its CMake package and its pkg-config
# file, all below the GNU install directories of the chosen prefix.
#
#   <prefix>/include/DUV_Portable/*.h, DUV_Portable.hpp, and version.h made here
#   <prefix>/include/DUV_Portable.h, DUV_Portable.hpp (forwarding headers)
#   <libdir>/libDUV_Portable.so.1.1.0, .so.1 (the SONAME), .so
#   <libdir>/cmake/DUV_Portable/DUV_PortableConfig.cmake and its version file,
#     DUV_Portable{Shared,Static}Targets.cmake, DUV_PortableToolTargets.cmake
#   <libdir>/pkgconfig/DUV_Portable.pc
#   <mandir>/man3/*.3, the manual pages (DUV_PortableDocs.cmake)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(DUV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/DUV_Portable
    CACHE STRING "Where the CMake package files go, below the prefix")

# Header layout. Callers put include/ on their path, never include/DUV_Portable/
# itself, where names such as ptypes.h or plog.h would meet other libraries'
# headers. They write <DUV_Portable/plog.h>, or <DUV_Portable.h> and
# <DUV_Portable.hpp>, which forward to the same files. The headers include
# each other with quotes, which are found beside the including file under
# either spelling.
#
# The build tree gives add_subdirectory() users the same spellings: its
# include/DUV_Portable/ holds one forwarding header per source header.
set(DUV_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
file(GLOB duv_public_headers CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/portable/include/*.h
  ${PROJECT_SOURCE_DIR}/portable/include/*.hpp)
foreach(header IN LISTS duv_public_headers)
  get_filename_component(name ${header} NAME)
  file(CONFIGURE OUTPUT ${DUV_INCLUDE_DIR}/DUV_Portable/${name}
    CONTENT "#include \"${header}\"\n" @ONLY)
endforeach()
foreach(name DUV_Portable.h DUV_Portable.hpp)
  file(CONFIGURE OUTPUT ${DUV_INCLUDE_DIR}/${name} CONTENT
    "/* The short spelling of <DUV_Portable/${name}>. */\n#include \"DUV_Portable/${name}\"\n"
    @ONLY)
endforeach()

# The rest is for installing, which an enclosing project asks for with
# DUV_INSTALL; by default it installs nothing of the library's.
if(NOT DUV_INSTALL)
  return()
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/portable/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/DUV_Portable
  COMPONENT Development
  FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")
install(FILES ${DUV_INCLUDE_DIR}/DUV_Portable.h ${DUV_INCLUDE_DIR}/DUV_Portable.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT Development)
install(FILES ${DUV_INCLUDE_DIR}/DUV_Portable/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/DUV_Portable
  COMPONENT Development)

# The shared and the static library may be installed into one prefix, by
# two builds: each build exports its own kind, as DUV::Portable_shared or
# DUV::Portable_static, and the package file chooses DUV::Portable among
# those it finds. Everything else installed is the same for both kinds.
if(BUILD_SHARED_LIBS)
  set(DUV_LIBRARY_KIND shared)
  set(DUV_LIBRARY_KIND_FILE Shared)
else()
  set(DUV_LIBRARY_KIND static)
  set(DUV_LIBRARY_KIND_FILE Static)
endif()
set_target_properties(DUV_Portable PROPERTIES EXPORT_NAME Portable_${DUV_LIBRARY_KIND})

install(TARGETS DUV_Portable EXPORT DUV_PortableLibraryTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
          NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(EXPORT DUV_PortableLibraryTargets
  NAMESPACE DUV::
  FILE DUV_Portable${DUV_LIBRARY_KIND_FILE}Targets.cmake
  DESTINATION ${DUV_INSTALL_CMAKEDIR}
  COMPONENT Development)
# The tool's file of its own, so that a package of the library alone (as
# Debian's libduv-portable-dev) does not name a program it lacks, and a
# second build into the same prefix leaves the first one's alone.
if(TARGET duv AND duv_install_tool)
  install(EXPORT DUV_PortableTargets
    NAMESPACE DUV::
    FILE DUV_PortableToolTargets.cmake
    DESTINATION ${DUV_INSTALL_CMAKEDIR}
    COMPONENT Runtime)
endif()

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/DUV_PortableConfig.cmake.in
  ${PROJECT_BINARY_DIR}/DUV_PortableConfig.cmake
  INSTALL_DESTINATION ${DUV_INSTALL_CMAKEDIR})
# One major version keeps one interface: 1.x serves a request for 1.0.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/DUV_PortableConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/DUV_PortableConfig.cmake
  ${PROJECT_BINARY_DIR}/DUV_PortableConfigVersion.cmake
  DESTINATION ${DUV_INSTALL_CMAKEDIR}
  COMPONENT Development)

# The pkg-config file finds the prefix from its own place, so an install
# tree stays usable when `cmake --install --prefix` or a later move puts it
# somewhere other than the configured prefix. A distribution's package,
# which never moves, names its prefix instead: pkg-config then knows the
# system directories for what they are and leaves them out of its flags.
option(DUV_PKGCONFIG_RELOCATABLE "pkg-config file finds the prefix from its own place" ON)
function(duv_pc_dir var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR NOT DUV_PKGCONFIG_RELOCATABLE)
  set(DUV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH DUV_PC_UP "/p/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/p")
  string(REGEX REPLACE "/$" "" DUV_PC_UP "${DUV_PC_UP}")
  set(DUV_PC_PREFIX "\${pcfiledir}/${DUV_PC_UP}")
endif()
duv_pc_dir(DUV_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
duv_pc_dir(DUV_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
# What a static link needs besides the archive: the C++ runtime and threads.
set(DUV_PC_LIBS_PRIVATE "-lstdc++ -lpthread")
configure_file(${CMAKE_CURRENT_LIST_DIR}/DUV_Portable.pc.in
  ${PROJECT_BINARY_DIR}/DUV_Portable.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/DUV_Portable.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT Development)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/reference
  DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT Development
  FILES_MATCHING PATTERN "*.md")
# The example programs the manual pages cite, with what builds and runs them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples
  DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT Development)
# Section 3: a page per module and a link page per function (duv.1 is the
# tool's to install).
if(DUV_HAVE_MANPAGES)
  install(DIRECTORY ${DUV_MAN_DIR}/man3
    DESTINATION ${CMAKE_INSTALL_MANDIR}
    COMPONENT Development
    FILES_MATCHING PATTERN "*.3")
endif()
