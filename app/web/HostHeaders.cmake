# Debian's header-only libraries for the web build: each folder linked into one include
# directory of the build tree, then the targets the desktop's find_package would give.
set(PURSUIT_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${PURSUIT_HOST_HEADERS})
foreach(dir nlohmann glm rapidjson)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run `bash scripts/deps.sh` first")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${PURSUIT_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${PURSUIT_HOST_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${PURSUIT_HOST_HEADERS})
set(RAPIDJSON_INCLUDE_DIRS ${PURSUIT_HOST_HEADERS})
# <coroutine> under its standard name (see compat/coroutine).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/app/web/compat)
