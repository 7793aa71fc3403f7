# Writes the scene numbers of content/build.json as a C++ header, so that the game names its
# scenes by file and the numbers come from the one table the engine loads at run time.
# Usage: pursuit_build_table(<content/build.json> <output header>)
function(pursuit_build_table json header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
  file(READ ${json} text)
  # The content files allow line comments; CMake's JSON reader does not (the table's file
  # names hold no "//").
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(JSON count ERROR_VARIABLE error LENGTH "${text}" scenes)
  if(error)
    message(FATAL_ERROR "${json}: ${error}")
  endif()
  set(entries "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET "${text}" scenes ${i})
    string(APPEND entries "    \"${file}\",\n")
  endforeach()
  file(CONFIGURE OUTPUT ${header} CONTENT "#pragma once
// Written by cmake/BuildTable.cmake from content/build.json: do not edit.

#include <array>
#include <string_view>

namespace game::scenes {

inline constexpr std::array<std::string_view, ${count}> buildTable = {
${entries}};

} // namespace game::scenes
" @ONLY)
endfunction()
