# SPDX-License-Identifier: MIT
# The functions the public headers export, read from the headers themselves
# so that a function added to a header reaches the manual pages, the
# installed-tree check and the symbol test with no list to edit. Each
# declaration is one line that starts with DUV_API.
#
# Included, it defines the functions below. Run as a script, it writes the
# names exported by the headers of a directory as C++ string literals, one
# a line, for a test to compile in:
#
#   cmake -DINCLUDE_DIR=portable/include -DOUTPUT=<build>/functions.inc
#         -P DUV_PortableHeaders.cmake
include_guard(GLOBAL)

# The public headers of DIR: the headers and the templates configured into
# headers when the library is built (version.h.in). A project configures
# again when one is added.
function(duv_public_headers out dir)
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB headers ${dir}/*.h ${dir}/*.h.in)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.h.in)
  endif()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# PREFIX HEADER...: sets PREFIX_NAMES to the names the headers export, in
# the headers' order; for each NAME, PREFIX_PROTO_NAME to its declaration
# without the export and format-check macros, which say nothing to a
# caller, and PREFIX_HEADER_NAME to the file name of its installed header.
function(duv_exported_functions prefix)
  set(names "")
  foreach(header IN LISTS ARGN)
    get_filename_component(header_name "${header}" NAME)
    string(REGEX REPLACE "\\.in$" "" header_name "${header_name}")
    file(STRINGS "${header}" lines REGEX "^DUV_API ")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^DUV_API ")
        continue()  # the part after a ';' of the line
      endif()
      if(NOT line MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
        message(FATAL_ERROR "${header}: no function name in: ${line}")
      endif()
      set(name ${CMAKE_MATCH_1})
      list(APPEND names ${name})
      string(REGEX REPLACE "^DUV_API +" "" proto "${line}")
      string(REGEX REPLACE " *DUV_PRINTF_FORMAT\\([^)]*\\)" "" proto "${proto}")
      string(REGEX REPLACE "[ ;]+$" "" proto "${proto}")
      set(${prefix}_PROTO_${name} "${proto}" PARENT_SCOPE)
      set(${prefix}_HEADER_${name} "${header_name}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(${prefix}_NAMES "${names}" PARENT_SCOPE)
endfunction()

# OUTPUT INCLUDE_DIR: a build step that writes OUTPUT from the public
# headers of INCLUDE_DIR again whenever one of them changes.
function(duv_function_list_command output include_dir)
  duv_public_headers(headers ${include_dir})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINCLUDE_DIR=${include_dir} -DOUTPUT=${output} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${headers} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "List of the functions the headers export"
    VERBATIM)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var INCLUDE_DIR OUTPUT)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "DUV_PortableHeaders.cmake needs -D${var}=...")
    endif()
  endforeach()
  duv_public_headers(headers "${INCLUDE_DIR}")
  duv_exported_functions(api ${headers})
  if(NOT api_NAMES)
    message(FATAL_ERROR "no exported function in the headers of ${INCLUDE_DIR}")
  endif()
  set(text "// Made by the build from the public headers: edit those, not this.\n")
  foreach(name IN LISTS api_NAMES)
    string(APPEND text "\"${name}\",\n")
  endforeach()
  file(WRITE "${OUTPUT}" "${text}")
endif()
