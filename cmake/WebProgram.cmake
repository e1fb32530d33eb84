# The game as a browser page (`make web`): build-web/ holds index.html, escort.js, escort.wasm,
# escort.data (the assets and the UI font and pictures made at build time, preloaded where the
# game reads them) and every other file of web/, the page's own. docs/web.md tells the rest.

# The UI font baked at build time by the engine's own baker, built for node and run on this
# machine's file system: the page ships the letters, not the font file.
set(ESCORT_UI_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
add_executable(bake_ui_font tools/bake_ui_font.cpp)
target_link_libraries(bake_ui_font PRIVATE escort_engine)
target_link_options(bake_ui_font PRIVATE --js-library ${CMAKE_SOURCE_DIR}/src/engine/platform/Page.web.js -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
find_program(NODE node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/ui-font.bin
  COMMAND ${NODE} $<TARGET_FILE:bake_ui_font> ${ESCORT_UI_FONT} ${CMAKE_BINARY_DIR}/ui-font.bin
  DEPENDS bake_ui_font ${ESCORT_UI_FONT}
  COMMENT "Baking the UI font")
add_custom_target(ui_font DEPENDS ${CMAKE_BINARY_DIR}/ui-font.bin)

# The UI's pictures painted at build time the same way: the page reads them instead of painting
# them when it starts drawing.
add_executable(bake_ui_pictures tools/bake_ui_pictures.cpp)
target_link_libraries(bake_ui_pictures PRIVATE escort_engine escort_game)
target_link_options(bake_ui_pictures PRIVATE --js-library ${CMAKE_SOURCE_DIR}/src/engine/platform/Page.web.js -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/ui-pictures.bin
  COMMAND ${NODE} $<TARGET_FILE:bake_ui_pictures> ${CMAKE_BINARY_DIR}/ui-pictures.bin
  DEPENDS bake_ui_pictures
  COMMENT "Painting the UI pictures")
add_custom_target(ui_pictures DEPENDS ${CMAKE_BINARY_DIR}/ui-pictures.bin)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)
add_executable(escort ${WEB_SOURCES})
target_link_libraries(escort PRIVATE escort_engine escort_game)
target_include_directories(escort PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(escort PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(escort ui_font ui_pictures)

# Preloaded into the page's file system: the game's assets, and the baked letters.
file(GLOB_RECURSE ESCORT_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(ESCORT_BEFORE_MAIN ${CMAKE_SOURCE_DIR}/src/web/before-main.js)
set(ESCORT_PAGE_LIBRARY ${CMAKE_SOURCE_DIR}/src/engine/platform/Page.web.js)
set_property(TARGET escort APPEND PROPERTY LINK_DEPENDS
  ${ESCORT_ASSET_FILES} ${CMAKE_BINARY_DIR}/ui-font.bin ${CMAKE_BINARY_DIR}/ui-pictures.bin ${ESCORT_BEFORE_MAIN}
  ${ESCORT_PAGE_LIBRARY})
target_link_options(escort PRIVATE
  # WebGL 2 alone: it is OpenGL ES 3.0, which the shaders speak.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  # The save's folder is IndexedDB's.
  -lidbfs.js
  "SHELL:--pre-js ${ESCORT_BEFORE_MAIN}" "SHELL:--js-library ${ESCORT_PAGE_LIBRARY}"
  # (SHELL: keeps each option with its value: CMake would drop the second of two the same.)
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/ui-font.bin@/ui-font.bin"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/ui-pictures.bin@/ui-pictures.bin"
  -O2)

# The page: web/ as it is, index.html at the top; until web/ has one, a plain page of the
# build's own, enough to play.
file(GLOB_RECURSE ESCORT_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
if(EXISTS ${CMAKE_SOURCE_DIR}/web/index.html)
  set(ESCORT_PAGE_DIR ${CMAKE_SOURCE_DIR}/web)
else()
  set(ESCORT_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/web/plain-page)
  file(GLOB_RECURSE ESCORT_PAGE_FILES CONFIGURE_DEPENDS ${ESCORT_PAGE_DIR}/*)
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ESCORT_PAGE_DIR} ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS ${ESCORT_PAGE_FILES}
  COMMENT "Copying the page")
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)
