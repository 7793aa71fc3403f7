#pragma once
// The renderer's GL ES 3.0 entry points on the page: emscripten's own WebGL 2 functions,
// looked up by name from a table of exactly those the renderer calls (emscripten's general
// lookup would link every GL function there is).

namespace app::web {

// The function named `name` ("glDrawArrays"), or null.
void* webGlProc(const char* name);

} // namespace app::web
