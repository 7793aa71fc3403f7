// The scene-file loader: the input is a scene file's text, built into a world of its own
// (beside the real templates) and run for a few frames. Errors are fine; a crash, a hang or a
// sanitizer report is not. Under libFuzzer a JSON-aware mutator changes parsed documents
// node by node, so most inputs stay valid JSON and reach the loader's checks and the game's
// components.
#include "FuzzFiles.h"

#include "app/GameApp.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A content folder with no scenes of its own: the real templates, and the input's file.
const fs::path& sceneFile() {
    static const fs::path file = [] {
        const fs::path root = fuzz::scratchDir() / "content";
        fs::create_directories(root / "scenes");
        std::error_code ec;
        fs::create_directory_symlink(fs::path(PURSUIT_CONTENT_DIR) / "templates",
                                     root / "templates", ec);
        fuzz::writeFile(root / "build.json", R"({ "scenes": [] })");
        return root / "scenes" / "fuzz.json";
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& file = sceneFile();
    fuzz::writeFile(file, fuzz::asText(data, size));
    app::AppSettings settings;
    settings.contentRoot = file.parent_path().parent_path();
    app::GameApp app(settings, engine::Prefs::inMemory(), engine::WallClock::fixed(0, 0));
    if (!app.loadFile(file.string()))
        app.engine().runFrames(3);
    return 0;
}

#ifdef PURSUIT_LIBFUZZER

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max);

namespace {

using Json = nlohmann::json;

void collect(Json& node, std::vector<Json*>& nodes) {
    constexpr std::size_t kMaxNodes = 20000;
    if (nodes.size() >= kMaxNodes)
        return;
    nodes.push_back(&node);
    if (node.is_structured())
        for (Json& child : node)
            collect(child, nodes);
}

// Values that find edges: limits, wrong kinds, names the scene already uses elsewhere.
Json interesting(std::mt19937& rng, const std::vector<Json*>& nodes) {
    const Json picks[] = {0,
                          -1,
                          1,
                          2147483647,
                          -2147483648LL,
                          4294967296LL,
                          1e39,
                          -1e39,
                          1e-46,
                          0.5,
                          "",
                          "Player",
                          true,
                          false,
                          nullptr,
                          Json::object(),
                          Json::array()};
    if (rng() % 3 == 0) {
        const Json* other = nodes[rng() % nodes.size()];
        if (other->is_primitive())
            return *other;
    }
    return picks[rng() % std::size(picks)];
}

void mutateOne(Json& doc, std::mt19937& rng) {
    std::vector<Json*> nodes;
    collect(doc, nodes);
    Json& node = *nodes[rng() % nodes.size()];
    switch (rng() % 5) {
    case 0: // replace a value
        node = interesting(rng, nodes);
        break;
    case 1: // drop a member or element
        if (node.is_object() && !node.empty()) {
            auto it = node.begin();
            std::advance(it, static_cast<long>(rng() % node.size()));
            node.erase(it);
        } else if (node.is_array() && !node.empty()) {
            node.erase(node.begin() + static_cast<long>(rng() % node.size()));
        }
        break;
    case 2: // repeat an element
        if (node.is_array() && !node.empty())
            node.push_back(node[rng() % node.size()]);
        break;
    case 3: // a number nudged, or a string cut
        if (node.is_number_integer())
            node = node.get<long long>() + static_cast<long long>(rng() % 5) - 2;
        else if (node.is_number_float())
            node = node.get<double>() * (rng() % 2 ? 10.0 : -0.5);
        else if (node.is_string() && !node.get<std::string>().empty())
            node = node.get<std::string>().substr(0, rng() % node.get<std::string>().size());
        break;
    default: // graft a copy of another node here
        node = *nodes[rng() % nodes.size()];
        break;
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    Json doc = Json::parse(data, data + size, nullptr, false, true);
    if (doc.is_discarded() || rng() % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    for (unsigned n = 1 + rng() % 3; n > 0; --n)
        mutateOne(doc, rng);
    const std::string text = doc.dump(rng() % 2 ? 1 : -1);
    if (text.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

#endif
