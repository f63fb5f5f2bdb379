# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The library's shared code reaches the operating system only through the
# system directories: a source outside UNIX/, WIN32/ and arch/ that includes
# a system header or calls a function kept for those directories fails here.
#
#   cmake -DROOTS="<dir>;..." -DBASE=<dir> [-DEXPECTED=<file>] -P check.cmake
#
# Every .c, .cpp, .h and .hpp under each root is read, comments and literals
# left out, and each finding names its file from BASE. Without EXPECTED, any
# finding fails; with it, the findings must be that file's lines exactly
# (the checker's own test).

# What the system directories keep for themselves. Headers: by name, or a
# directory's whole tree where the name ends in "/".
set(reserved_headers
  # POSIX
  unistd.h pthread.h dirent.h fcntl.h dlfcn.h sched.h strings.h libgen.h
  termios.h poll.h pwd.h grp.h glob.h fnmatch.h semaphore.h spawn.h netdb.h
  getopt.h
  sys/ arpa/ netinet/
  # Windows and its C runtimes
  windows.h winbase.h windef.h winnt.h winsock2.h ws2tcpip.h shlwapi.h
  direct.h io.h process.h share.h tchar.h conio.h malloc.h)
# Functions: POSIX and Windows calls that standard C and C++ do not have,
# among them those that the system directories make behind their headers.
set(reserved_functions
  # POSIX strings and memory
  strnlen strdup strndup strcasecmp strncasecmp strtok_r strerror_r stpcpy
  strsep bzero bcopy posix_memalign memalign
  # POSIX files, directories and processes
  open close read write lseek pipe dup dup2 fileno fdopen popen pclose
  fseeko ftello flockfile funlockfile getline
  stat lstat fstat access unlink rmdir mkdir chdir getcwd realpath
  opendir readdir closedir mmap munmap dlopen dlsym
  getpid sleep usleep nanosleep sysconf getauxval getopt getopt_long
  clock_gettime gettimeofday getrusage gmtime_r localtime_r
  # Windows C runtimes
  _mkdir _chdir _getcwd _fileno _strdup _stricmp _strnicmp _snprintf
  _ftelli64 _fseeki64 _lock_file _unlock_file _open_osfhandle _get_osfhandle
  _setmode _aligned_malloc _aligned_free
  # Windows
  GetLastError SetLastError GetCurrentThreadId GetCurrentProcessId
  GetFileAttributesA GetFileAttributesW CreateFileA CreateFileW CloseHandle
  CreateDirectoryA SetCurrentDirectoryA GetCurrentDirectoryA
  QueryPerformanceCounter GetSystemTimeAsFileTime)
# Whole families, by prefix.
set(reserved_prefixes pthread_)
# The directories whose sources these are for, under each root.
set(system_directories UNIX WIN32 arch)

# The text of a source with comments, string and character literals
# blanked, line breaks kept so that line numbers stay true.
function(duv_code_of file out)
  file(READ "${file}" text)
  # Semicolons and brackets mean lists to CMake; none matters here.
  string(REPLACE ";" " " text "${text}")
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  string(REGEX REPLACE "\\\\\n" " \n" text "${text}")
  set(code "")
  # A comment, a literal or a plain stretch at a time, from the left, so
  # that a "//" in a literal and a quote in a comment are read as such.
  while(NOT text STREQUAL "")
    if(text MATCHES "^(//[^\n]*)")
      set(piece "${CMAKE_MATCH_1}")
      set(kept "")
    elseif(text MATCHES "^(/\\*([^*]|\\*+[^*/])*\\*+/)")
      set(piece "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "[^\n]" "" kept "${piece}")
    elseif(text MATCHES "^(\"([^\"\\\\\n]|\\\\.)*\")")
      set(piece "${CMAKE_MATCH_1}")
      set(kept "\"\"")
    elseif(text MATCHES "^('([^'\\\\\n]|\\\\.)*')")
      set(piece "${CMAKE_MATCH_1}")
      set(kept "''")
    elseif(text MATCHES "^([^/\"']+|/)")
      set(piece "${CMAKE_MATCH_1}")
      set(kept "${piece}")
    else()
      # An unclosed quote: the rest of its line is a literal.
      string(REGEX MATCH "^[\"'][^\n]*" piece "${text}")
      set(kept "")
    endif()
    string(LENGTH "${piece}" length)
    string(SUBSTRING "${text}" ${length} -1 text)
    string(APPEND code "${kept}")
  endwhile()
  set(${out} "${code}" PARENT_SCOPE)
endfunction()

# Whether the source declares a function, parameter or variable of that
# name itself ("void unlink(Node* n)", "const Read& read", "T (*read)()"):
# then the name is its own, not the system's. A word before the name that is
# a keyword ("return mkdir(") declares nothing.
function(duv_declares code name out)
  if(code MATCHES "\\(\\*[ \t]*${name}[ \t]*\\)")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*>?[ \t*&]+${name}[ \t]*[(,)=;{]" uses "${code}")
  foreach(use IN LISTS uses)
    string(REGEX MATCH "^[A-Za-z0-9_]+" word "${use}")
    if(NOT word MATCHES "^(return|else|case|do|throw|new|delete|sizeof|co_return|co_await|co_yield)$")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

set(reserved_calls ${reserved_functions})
foreach(prefix IN LISTS reserved_prefixes)
  list(APPEND reserved_calls "${prefix}[A-Za-z0-9_]*")
endforeach()
list(JOIN reserved_calls "|" calls_pattern)
# A call or the taking of an address by plain or global name: not a member
# (".f(", "->f("), not another namespace's ("x::f("), not a longer name.
set(call_regex "(^|[^A-Za-z0-9_.>:]|[^A-Za-z0-9_]::)(${calls_pattern})[ \t]*\\(")

set(findings "")
foreach(root IN LISTS ROOTS)
  file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.c" "${root}/*.cpp" "${root}/*.h" "${root}/*.hpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" top "${source}")
    if(source MATCHES "/" AND top IN_LIST system_directories)
      continue()
    endif()
    duv_code_of("${root}/${source}" code)
    file(RELATIVE_PATH shown "${BASE}" "${root}/${source}")
    string(REPLACE "\n" ";" lines "${code}")
    set(number 0)
    set(calls "")
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
        set(header "${CMAKE_MATCH_1}")
        foreach(reserved IN LISTS reserved_headers)
          string(LENGTH "${reserved}" length)
          string(SUBSTRING "${header}" 0 ${length} start)
          if(header STREQUAL reserved OR (reserved MATCHES "/$" AND start STREQUAL reserved))
            list(APPEND findings "${shown}:${number}: includes <${header}>")
            break()
          endif()
        endforeach()
      endif()
      # Each reserved call on the line, however many.
      while(line MATCHES "${call_regex}")
        # A call through "::" names the global function whatever the file
        # declares of that name.
        set(whole "${CMAKE_MATCH_0}")
        set(before "${CMAKE_MATCH_1}")
        set(called "${CMAKE_MATCH_2}")
        set(scope "")
        if(before MATCHES "::$")
          set(scope "::")
        endif()
        list(APPEND calls "${scope}${called}:${number}")
        string(FIND "${line}" "${whole}" at)
        string(LENGTH "${whole}" length)
        math(EXPR at "${at} + ${length}")
        string(SUBSTRING "${line}" ${at} -1 line)
      endwhile()
    endforeach()
    foreach(call IN LISTS calls)
      string(REGEX MATCH "^(::)?([^:]+)" name "${call}")
      set(global "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      string(REGEX MATCH "[0-9]+$" number "${call}")
      set(own FALSE)
      if(NOT global)
        duv_declares("${code}" ${name} own)
      endif()
      if(NOT own)
        list(APPEND findings "${shown}:${number}: calls ${name}")
      endif()
    endforeach()
  endforeach()
endforeach()

list(JOIN findings "\n" report)
if(DEFINED EXPECTED)
  file(STRINGS "${EXPECTED}" expected)
  list(JOIN expected "\n" wanted)
  if(NOT report STREQUAL wanted)
    message(FATAL_ERROR "The findings differ from ${EXPECTED}.\nFound:\n${report}\nExpected:\n${wanted}")
  endif()
  message(STATUS "The findings are the expected ones")
elseif(findings)
  message(FATAL_ERROR "Shared sources that use what the system directories keep "
    "(move it behind a header declared in portable/src and defined in UNIX/ and WIN32/):\n${report}")
else()
  message(STATUS "No shared source uses what the system directories keep")
endif()
