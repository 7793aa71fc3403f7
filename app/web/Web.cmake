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
# The content, the scenario scripts and their fixture scenes are packed into the module's file
# system at these paths.
target_compile_definitions(pursuit_app PUBLIC PURSUIT_CONTENT_DIR="/content")

add_executable(pursuit_web ${WEB_SOURCES})
target_link_libraries(pursuit_web PRIVATE pursuit_app pursuit_audio_out) # sound: view/audio
set_target_properties(pursuit_web PROPERTIES OUTPUT_NAME pursuit SUFFIX ".js")
target_link_options(
  pursuit_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/tests/scenarios@/tests/scenarios"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/tests/web/scenarios@/tests/web/scenarios"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/tests/data/scenes@/tests/data/scenes")
# A changed scene or script packs the module's files again.
file(GLOB_RECURSE PURSUIT_PACKED_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*
     ${PROJECT_SOURCE_DIR}/tests/scenarios/* ${PROJECT_SOURCE_DIR}/tests/web/scenarios/*
     ${PROJECT_SOURCE_DIR}/tests/data/scenes/*)
set_property(TARGET pursuit_web APPEND PROPERTY LINK_DEPENDS ${PURSUIT_PACKED_FILES})
# The module lands in build/web/ beside the page, which the server serves as it stands.
set_target_properties(pursuit_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(PURSUIT_PAGE ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/page.js
  COMMAND ${CMAKE_COMMAND} -E copy ${PURSUIT_PAGE} ${CMAKE_BINARY_DIR}/
  DEPENDS ${PURSUIT_PAGE})
add_custom_target(pursuit_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html
                                           ${CMAKE_BINARY_DIR}/page.js)

