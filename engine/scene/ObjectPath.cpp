/*
 * Resolves a slash-separated object path to the single live object it names, or to an error.
 * resolvePath gathers the roots with the first name across the loaded scenes, followPath carries
 * the whole set of matches through the remaining steps, and settle turns the final set into an
 * answer. The set is judged only at the end, so a name duplicated midway still resolves if the
 * later steps leave one object.
 */
#include "engine/scene/ObjectPath.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {

// Appended piece by piece: GCC 12 warns (-Wrestrict, a false alarm) on "literal" + string.
std::string quoted(std::string_view s) {
    std::string out(1, '"');
    out.append(s);
    out += '"';
    return out;
}

// With path "/A/B" and two matches the message names "B" under "/A". With "/A" the slash is at 0,
// so the parent is shown as "/" and not as empty text.
PathLookup settle(const std::vector<GameObject*>& matched, std::string_view path) {
    if (matched.size() == 1)
        return {matched.front(), {}};
    if (matched.empty())
        return {nullptr, "names no object"};
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::string_view under = slash == std::string_view::npos || slash == 0
                                       ? std::string_view("/")
                                       : path.substr(0, slash);
    return {nullptr, "is ambiguous: " + std::to_string(matched.size()) + " objects named " +
                         quoted(name) + " under " + quoted(under)};
}

} // namespace

std::string rootPath(std::string_view name) {
    std::string out(1, '/');
    out.append(name);
    return out;
}

PathLookup followPath(std::vector<GameObject*> matched, std::string_view matchedPath,
                      std::string_view steps) {
    std::string at(matchedPath);
    std::vector<GameObject*> next;
    // Stops as soon as nothing matches, so a missing name followed by ".." ends as "names no
    // object", not as a step above the scene.
    while (!steps.empty() && !matched.empty()) {
        const std::size_t slash = steps.find('/');
        const std::string_view part = steps.substr(0, slash);
        steps = slash == std::string_view::npos ? std::string_view() : steps.substr(slash + 1);
        if (part == ".")
            continue;
        // "a//b" gives an empty part and is refused, while "a/" leaves no steps and means "a".
        if (part.empty())
            return {nullptr, "names no object"};
        next.clear();
        if (part == "..") {
            for (GameObject* o : matched) {
                if (!o->parent())
                    return {nullptr, "leads above the scene"};
                next.push_back(o->parent());
            }
            // Matches may share a parent, and counting it twice would make "Leg/.." ambiguous for
            // two legs of one body. unique drops only adjacent equals, hence the sort.
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            at = next.size() == 1 ? next.front()->path() : at.substr(0, at.rfind('/'));
        } else {
            // Every match is counted, so duplicate names are refused rather than the first
            // taken.
            for (GameObject* o : matched)
                for (const auto& c : o->children())
                    if (!c->destroyed() && c->name() == part)
                        next.push_back(c.get());
            at += "/";
            at += part;
        }
        std::swap(matched, next);
    }
    return settle(matched, at);
}

PathLookup resolvePath(const World& world, std::string_view path) {
    // One slash is dropped, so "//A" starts with an empty name and is refused.
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (first.empty())
        return {nullptr, "names no object"};
    std::vector<GameObject*> roots;
    for (const Scene* s : world.loadedScenes())
        for (const auto& root : s->roots())
            if (!root->destroyed() && root->name() == first)
                roots.push_back(root.get());
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    return followPath(std::move(roots), rootPath(first), rest);
}

} // namespace engine
