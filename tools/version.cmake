# Writes the header that `escort --version` reads: the project's version and the commit the
# game is built from, with a word when the tree has changes not committed. Run at every build
# (cmake -P), it rewrites the header only when its text changes, so an unchanged commit
# rebuilds nothing.
#
#   cmake -DVERSION=0.1.0 -DSOURCE=<tree> -DOUT=<header> -P tools/version.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      string(APPEND commit " with local changes")
    endif()
  endif()
endif()
set(text "#pragma once\n// Written by tools/version.cmake at every build.\nnamespace escort {\ninline constexpr const char* kVersion = \"${VERSION}\";\ninline constexpr const char* kCommit = \"${commit}\";  // empty: not built from a git tree\n}  // namespace escort\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
