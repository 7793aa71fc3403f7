/*
 * Looks up the listed functions in order and stops at the first null address, so entries after it
 * keep whatever pointers they held before.
 */
#include "view/gl/GlApi.h"

namespace view::gl {

std::string load(Api& api, ProcLoader loader) {
#define PURSUIT_GL_LOAD(ret, name, params)                                                         \
    api.name = reinterpret_cast<ret(GL_APIENTRY*) params>(loader("gl" #name));                     \
    if (!api.name)                                                                                 \
        return "gl" #name;
    PURSUIT_GL_FUNCTIONS(PURSUIT_GL_LOAD)
#undef PURSUIT_GL_LOAD
    return {};
}

} // namespace view::gl
