#include "app/web/WebGlLoader.h"

#include "view/gl/GlApi.h"

#include <cstring>

// emscripten's GL library, declared from the renderer's own list (the header's prototypes are
// off in GlApi.h, as the window loads its GL at run time).
extern "C" {
#define PURSUIT_GL_DECLARE(ret, name, params) ret GL_APIENTRY gl##name params;
PURSUIT_GL_FUNCTIONS(PURSUIT_GL_DECLARE)
#undef PURSUIT_GL_DECLARE
}

namespace app::web {

namespace {
struct Entry {
    const char* name;
    void* function;
};

// clang-format off
const Entry kEntries[] = {
#define PURSUIT_GL_ENTRY(ret, name, params) {"gl" #name, reinterpret_cast<void*>(&gl##name)},
    PURSUIT_GL_FUNCTIONS(PURSUIT_GL_ENTRY)
#undef PURSUIT_GL_ENTRY
};
// clang-format on
} // namespace

void* webGlProc(const char* name) {
    for (const Entry& e : kEntries)
        if (std::strcmp(e.name, name) == 0)
            return e.function;
    return nullptr;
}

} // namespace app::web
