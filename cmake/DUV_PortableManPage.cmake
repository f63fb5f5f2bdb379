# SPDX-License-Identifier: MIT
# Makes one manual page from a reference page, with pandoc, and a link page
# (".so") for every function its headers export, so that `man 3 NAME`
# finds each. Run by the build (see DUV_PortableDocs.cmake):
#
#   cmake -DPANDOC=... -DSOURCE=docs/reference/X.md -DPAGE=X -DSECTION=3
#         -DHEADERS="a.h|b.h" -DMAN_DIR=<build>/man -DVERSION=1.1.0
#         [-DSEE_ALSO="DUV_Portable(3)"] -P DUV_PortableManPage.cmake
#
# The reference page is the one source: it opens with "# NAME — what it
# is" and, for a library page, a paragraph of #include lines (for a
# command, a code block of its usage). The first becomes the page's NAME,
# the second its SYNOPSIS, the rest its DESCRIPTION. pandoc does all the
# formatting.
cmake_minimum_required(VERSION 3.25)
foreach(var PANDOC SOURCE PAGE SECTION MAN_DIR VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DUV_PortableManPage.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${SOURCE}" text)
if(NOT text MATCHES "^# ([^\n]*)\n")
  message(FATAL_ERROR "${SOURCE}: the first line is not a '# ' heading")
endif()
set(title "${CMAKE_MATCH_1}")
string(FIND "${title}" " — " dash)
if(dash LESS 0)
  message(FATAL_ERROR "${SOURCE}: the heading is not 'NAME — what it is': ${title}")
endif()
math(EXPR after "${dash} + 5")  # " — " is five bytes in UTF-8
string(SUBSTRING "${title}" ${after} -1 what)
string(LENGTH "${CMAKE_MATCH_0}" skip)
string(SUBSTRING "${text}" ${skip} -1 body)
string(REGEX REPLACE "^\n+" "" body "${body}")

set(synopsis "")
if(body MATCHES "^`#include")
  string(FIND "${body}" "\n\n" end)
  if(end LESS 0)
    string(LENGTH "${body}" end)
  endif()
  string(SUBSTRING "${body}" 0 ${end} synopsis)
  string(SUBSTRING "${body}" ${end} -1 body)
  string(REGEX REPLACE "^\n+" "" body "${body}")
endif()

# A command's page gives its usage in the first code block before its
# first section; that block is the SYNOPSIS.
if(NOT synopsis AND SECTION STREQUAL "1")
  string(FIND "${body}" "\n## " intro_end)
  string(FIND "${body}" "\n```\n" block_start)
  if(block_start GREATER_EQUAL 0 AND (intro_end LESS 0 OR block_start LESS intro_end))
    math(EXPR after_fence "${block_start} + 5")
    string(SUBSTRING "${body}" ${after_fence} -1 rest)
    string(FIND "${rest}" "\n```\n" block_end)
    if(block_end GREATER_EQUAL 0)
      # Both fences with the line feeds around them.
      math(EXPR block_length "${block_end} + 10")
      string(SUBSTRING "${body}" ${block_start} ${block_length} block)
      string(SUBSTRING "${block}" 1 -1 synopsis)
      string(REPLACE "${block}" "\n" body "${body}")
    endif()
  endif()
endif()

# The functions the headers export, each of which the page must describe.
set(names "")
string(REPLACE "|" ";" headers "${HEADERS}")
foreach(header IN LISTS headers)
  file(STRINGS "${header}" lines REGEX "^DUV_API ")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
      message(FATAL_ERROR "${header}: no function name in: ${line}")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
endforeach()
set(missing "")
foreach(name IN LISTS names)
  if(NOT " ${body} " MATCHES "[^A-Za-z0-9_]${name}[^A-Za-z0-9_]")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${SOURCE} does not describe ${missing}")
endif()

set(whatis ${PAGE} ${names})
list(REMOVE_DUPLICATES whatis)
list(JOIN whatis ", " whatis)
string(REPLACE "_" "\\_" whatis "${whatis}")

set(markdown "# NAME\n\n${whatis} - ${what}\n\n")
if(synopsis)
  string(APPEND markdown "# SYNOPSIS\n\n${synopsis}\n\n")
endif()
string(APPEND markdown "# DESCRIPTION\n\n${body}\n")
if(SEE_ALSO)
  string(APPEND markdown "\n# SEE ALSO\n\n${SEE_ALSO}\n")
endif()

set(dir "${MAN_DIR}/man${SECTION}")
file(MAKE_DIRECTORY "${dir}")
set(input "${dir}/${PAGE}.${SECTION}.md")
file(WRITE "${input}" "${markdown}")
# Left-adjusted, as narrow table cells cannot be justified.
execute_process(
  COMMAND "${PANDOC}" --standalone --from=gfm --to=man --variable=adjusting:l
          --metadata=title:${PAGE} --metadata=section:${SECTION}
          "--metadata=footer:libDUV_Portable ${VERSION}" --metadata=header:libDUV_Portable
          --output=${dir}/${PAGE}.${SECTION} "${input}"
  RESULT_VARIABLE status)
file(REMOVE "${input}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pandoc failed on ${SOURCE} (status ${status})")
endif()

# The links an earlier build made for this page and this one does not
# make go, so that a function removed from the headers leaves no page
# behind. Each page keeps its own list: pages are made in parallel.
set(link ".so man${SECTION}/${PAGE}.${SECTION}")
set(made "${MAN_DIR}/${PAGE}.${SECTION}.links")
if(EXISTS "${made}")
  file(STRINGS "${made}" earlier)
  foreach(name IN LISTS earlier)
    if(NOT name IN_LIST names)
      file(REMOVE "${dir}/${name}.${SECTION}")
    endif()
  endforeach()
endif()
list(JOIN names "\n" made_text)
file(WRITE "${made}" "${made_text}\n")
foreach(name IN LISTS names)
  if(NOT name STREQUAL PAGE)
    file(WRITE "${dir}/${name}.${SECTION}" "${link}\n")
  endif()
endforeach()
