# The browser build (the web preset, through emcmake): the game, its scenario runner and the
# canvas front end in one WebAssembly module. No command line (CLI11), no SDL window; the page
# (web/index.html, web/page.js) is our own, copied beside the module.
list(REMOVE_ITEM APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Cli.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/window/SdlBackend.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/window/GameWindow.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/scenario/StoreKeys.cpp)
# The frame trace reads the store's keys from the browser's storage instead of SQLite.
list(APPEND APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/web/StoreKeysWeb.cpp)
list(REMOVE_ITEM WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/web/StoreKeysWeb.cpp)
add_library(pursuit_app STATIC ${APP_SOURCES})
target_link_libraries(pursuit_app PUBLIC pursuit_game)
# The content is packed into the module's file system at /content; the scenario scripts, their
# fixture scenes and the 3D view's fixtures go into a package of their own (tests.data), which
# the page loads only to run scripts (?run=, ?play=), so that a player downloads none of them.
target_compile_definitions(pursuit_app PUBLIC PURSUIT_CONTENT_DIR="/content")

# The 3D view through WebGL 2 (emscripten's own GL library): the window's renderer and its
# interface over it, the glyphs drawn by the page in its font (GlyphAtlasWeb.cpp) instead of
# SDL2_ttf. Without the view the page draws the map on a 2D canvas only.
if(TARGET pursuit_view)
  list(APPEND WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window/GlBackend.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/window/GlyphShelf.cpp)
else()
  list(REMOVE_ITEM WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/web/GlyphAtlasWeb.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/web/WebGlLoader.cpp)
endif()
add_executable(pursuit_web ${WEB_SOURCES})
target_link_libraries(pursuit_web PRIVATE pursuit_app pursuit_audio_out) # sound: view/audio
if(TARGET pursuit_view)
  target_link_libraries(pursuit_web PRIVATE pursuit_view)
  target_compile_definitions(pursuit_web PRIVATE PURSUIT_VIEW3D=1)
  target_link_options(pursuit_web PRIVATE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
endif()
set_target_properties(pursuit_web PROPERTIES OUTPUT_NAME pursuit SUFFIX ".js")
target_link_options(
  pursuit_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['ccall','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -sFORCE_FILESYSTEM=1
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content")
# A changed scene packs the module's files again.
file(GLOB_RECURSE PURSUIT_PACKED_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET pursuit_web APPEND PROPERTY LINK_DEPENDS ${PURSUIT_PACKED_FILES})
file(GLOB_RECURSE PURSUIT_TEST_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/scenarios/*
     ${PROJECT_SOURCE_DIR}/tests/web/scenarios/* ${PROJECT_SOURCE_DIR}/tests/data/scenes/*
     ${PROJECT_SOURCE_DIR}/tests/view/data/*)
find_program(PURSUIT_FILE_PACKAGER file_packager.py
             HINTS ${EMSCRIPTEN_ROOT_PATH}/tools /usr/share/emscripten/tools REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/tests.data ${CMAKE_BINARY_DIR}/tests.data.js
  COMMAND python3 ${PURSUIT_FILE_PACKAGER} tests.data
          --preload ${PROJECT_SOURCE_DIR}/tests/scenarios@/tests/scenarios
          ${PROJECT_SOURCE_DIR}/tests/web/scenarios@/tests/web/scenarios
          ${PROJECT_SOURCE_DIR}/tests/data/scenes@/tests/data/scenes
          ${PROJECT_SOURCE_DIR}/tests/view/data@/tests/view/data --js-output=tests.data.js
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${PURSUIT_TEST_FILES})
add_custom_target(pursuit_test_data ALL DEPENDS ${CMAKE_BINARY_DIR}/tests.data
                                                ${CMAKE_BINARY_DIR}/tests.data.js)
# The module lands in build/web/ beside the page, which the server serves as it stands.
set_target_properties(pursuit_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(PURSUIT_PAGE_NAMES index.html page.js store.js manifest.webmanifest icon.svg)
list(TRANSFORM PURSUIT_PAGE_NAMES PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE PURSUIT_PAGE)
list(TRANSFORM PURSUIT_PAGE_NAMES PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE PURSUIT_PAGE_COPIES)
set(PURSUIT_ICONS ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png)
add_custom_command(
  OUTPUT ${PURSUIT_PAGE_COPIES}
  COMMAND ${CMAKE_COMMAND} -E copy ${PURSUIT_PAGE} ${CMAKE_BINARY_DIR}/
  DEPENDS ${PURSUIT_PAGE})
# The icons' PNGs are drawn by a script of ours (the manifest wants bitmaps).
add_custom_command(
  OUTPUT ${PURSUIT_ICONS}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/web/icons.py ${CMAKE_BINARY_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/icons.py)
add_custom_target(pursuit_page ALL DEPENDS ${PURSUIT_PAGE_COPIES} ${PURSUIT_ICONS})
# The service worker is written with the build's version (a digest of what it keeps), then
# every file served, also as .gz (and .br where Debian's brotli is installed) beside it, which
# scripts/web sends as they are with their Content-Encoding: the module and its data shrink to
# about a quarter. Remade after every build (cheap, and never stale).
find_program(PURSUIT_BROTLI brotli)
add_custom_target(
  pursuit_compressed ALL
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DBROTLI=${PURSUIT_BROTLI}
          -DWORKER=${PROJECT_SOURCE_DIR}/web/sw.js -P
          ${CMAKE_CURRENT_SOURCE_DIR}/web/Compress.cmake
  VERBATIM)
add_dependencies(pursuit_compressed pursuit_web pursuit_page pursuit_test_data)

