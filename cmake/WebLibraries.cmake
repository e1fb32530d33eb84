# The libraries of the browser's build, from the prefix the web set-up made (tools/web-deps.sh
# prints it; `make web` passes it), and the flags every file is built with there.
if(NOT ESCORT_WEB_PREFIX OR NOT EXISTS ${ESCORT_WEB_PREFIX}/done)
  message(FATAL_ERROR "no web libraries at '${ESCORT_WEB_PREFIX}': `make web` sets them up")
endif()
set(prefix ${ESCORT_WEB_PREFIX})

# What Debian's emscripten 3.1.6 lacks of C++20 (its libc++ is 13), shimmed: src/web/compat/.
set(ESCORT_LIBRARY_INCLUDES ${CMAKE_SOURCE_DIR}/src/web/compat ${prefix}/include ${prefix}/include/bullet
  ${prefix}/include/imgui ${prefix}/include/stb)
set(ESCORT_LIBRARIES ${prefix}/lib/libBulletDynamics.a ${prefix}/lib/libBulletCollision.a
  ${prefix}/lib/libLinearMath.a ${prefix}/lib/libimgui.a ${prefix}/lib/libSDL2.a ${prefix}/lib/libsqlite3.a)

# The browser's own exceptions (WebAssembly's), not JavaScript's: smaller and faster, and every
# browser with WebGL 2 on a phone has them. No debug information; -O2 (CMAKE_BUILD_TYPE Release
# gives -O3: not worth its size here).
add_compile_options(-fwasm-exceptions)
# Its clang 14 finds the coroutine types where the shim puts them, and warns that LLVM 15 will not.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
