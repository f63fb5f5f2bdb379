# SPDX-License-Identifier: MIT
# Manual pages, made at build time by pandoc from the reference pages in
# docs/reference/, which are their only source: in section 3 a page per
# module, a page per function or family of functions that share a contract
# with a link page for each other name of the family, an overview page
# DUV_Portable(3), and duv(1) when the tool is built. Each page is rendered
# by groff at 80 columns as it is made: where groff warns, a word is
# hyphenated, a line runs past the 80 columns or a SYNOPSIS differs from
# the headers, the build fails.
#
#   <build>/man/man3/phashtable.3, PHashTableCreate.3,
#     PHashTableDestroy.3 (".so man3/PHashTableCreate.3"), ...
#   <build>/man/man1/duv.1
#
# DUV_MANPAGES=AUTO makes them where pandoc and groff are found; ON
# requires them.
if(DUV_INSTALL)
  set(duv_manpages_default AUTO)
else()
  set(duv_manpages_default OFF)
endif()
set(DUV_MANPAGES ${duv_manpages_default} CACHE STRING
  "Make the manual pages with pandoc and groff: ON, OFF, or AUTO (where both are found)")
set_property(CACHE DUV_MANPAGES PROPERTY STRINGS ON OFF AUTO)

set(DUV_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(DUV_HAVE_MANPAGES OFF)
if(NOT DUV_MANPAGES)
  return()
endif()
find_program(DUV_PANDOC pandoc)
find_program(DUV_GROFF groff)
if(NOT DUV_PANDOC OR NOT DUV_GROFF)
  if(DUV_MANPAGES STREQUAL "AUTO")
    message(WARNING "pandoc or groff was not found, so no manual pages are made or installed: "
      "install them (Debian and Ubuntu: apt install pandoc groff-base), or configure with "
      "-DDUV_MANPAGES=OFF to say that none are wanted.")
    return()
  endif()
  message(FATAL_ERROR "DUV_MANPAGES=ON needs pandoc and groff: install them (Debian and Ubuntu: "
    "apt install pandoc groff-base), or configure with -DDUV_MANPAGES=OFF.")
endif()
include(GNUInstallDirs)
set(DUV_HAVE_MANPAGES ON)

set(duv_reference ${PROJECT_SOURCE_DIR}/docs/reference)
set(duv_headers ${PROJECT_SOURCE_DIR}/portable/include)
set(duv_page_script ${CMAKE_CURRENT_LIST_DIR}/DUV_PortableManPage.cmake)
set(duv_header_script ${CMAKE_CURRENT_LIST_DIR}/DUV_PortableHeaders.cmake)

# PAGE SECTION SOURCE [HEADER...]: the headers name the functions that the
# page's sections must cover, each with a page or a link page.
set(duv_pages "")
function(duv_man_page page section source)
  set(headers "")
  foreach(header IN LISTS ARGN)
    list(APPEND headers ${duv_headers}/${header})
  endforeach()
  list(JOIN headers "|" header_arg)
  if(page STREQUAL "DUV_Portable")
    set(see_also "${DUV_MODULE_PAGES}")
  elseif(section STREQUAL "1")
    set(see_also "cksum(1), DUV_Portable(3), pcrc(3), pendian(3)")
  else()
    set(see_also "DUV_Portable(3)")
  endif()
  set(output ${DUV_MAN_DIR}/man${section}/${page}.${section})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DPANDOC=${DUV_PANDOC} -DGROFF=${DUV_GROFF}
            -DSOURCE=${duv_reference}/${source}
            -DPAGE=${page} -DSECTION=${section} "-DHEADERS=${header_arg}"
            -DMAN_DIR=${DUV_MAN_DIR} -DVERSION=${PROJECT_VERSION} "-DSEE_ALSO=${see_also}"
            -DDOCDIR=${CMAKE_INSTALL_DOCDIR}
            -P ${duv_page_script}
    DEPENDS ${duv_reference}/${source} ${headers} ${duv_page_script} ${duv_header_script}
    COMMENT "Manual page ${page}(${section})"
    VERBATIM)
  set(duv_pages ${duv_pages} ${output} PARENT_SCOPE)
endfunction()

set(duv_modules
  "DUV_ReturnCode:DUV_ReturnCode.h"
  "plog:plog.h"
  "ArrayList:ArrayList.h:ArrayListImpl.h"
  "phashtable:phashtable.h"
  "LCHAR:LCHAR.h"
  "ptypes:ptypes.h"
  "PFileWrap:PFileWrap.h"
  "PFileWrapUNIX_OS_Specific:PFileWrapUNIX_OS_Specific.h"
  "pcrc:pcrc.h"
  "pendian:pendian.h"
  "pcputimer:pcputimer.h"
  "ptimestamp:ptimestamp.h"
  "PStackSize:PStackSize.h"
  "pLastError:pLastError.h"
  "DUV_PortableVersion:version.h.in"
  "DUV_Portable.hpp")
set(DUV_MODULE_PAGES "")
foreach(module IN LISTS duv_modules)
  string(REGEX REPLACE ":.*" "" page "${module}")
  list(APPEND DUV_MODULE_PAGES "${page}(3)")
endforeach()
list(JOIN DUV_MODULE_PAGES ", " DUV_MODULE_PAGES)

foreach(module IN LISTS duv_modules)
  string(REPLACE ":" ";" headers "${module}")
  list(POP_FRONT headers page)
  duv_man_page(${page} 3 ${page}.md ${headers})
endforeach()
duv_man_page(DUV_Portable 3 README.md)
if(DUV_BUILD_TOOLS)
  duv_man_page(duv 1 duv.md)
endif()
add_custom_target(duv_manpages ALL DEPENDS ${duv_pages})
