#pragma once
// Scene and template files as read from disk, and the small pieces every stage of a scene
// build shares: places in a document (JSON pointers) and short renderings of bad values.

#include "engine/scene/Json.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

// How deep objects may nest (children of children ...) in what one scene file builds, with
// the objects of its templates counted where they are used.
inline constexpr int kMaxSceneNesting = 64;
// Brackets of any kind: far more than objects nested that deep need, and a bound on the
// parser's recursion and the loader's walks over values; the parser stops at the bracket.
inline constexpr int kMaxJsonNesting = 256;
// Objects one scene file may build, with every template it instances.
inline constexpr std::size_t kMaxSceneObjects = 100'000;

struct SceneFileData : std::enable_shared_from_this<SceneFileData> {
    std::string name; // as given, relative to the content root; every message starts with it
    JsonStorage storage;
    Json doc; // its values live in `storage`
};

// Parses `text` (comments allowed, a leading UTF-8 byte-order mark skipped); on failure
// `error` holds "name:line:column: why".
std::shared_ptr<const SceneFileData> parseSceneFile(std::string name, std::string_view text,
                                                    std::string& error);

// Line and column (both from 1) of the byte at `offset`.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset);

// Files by name under one content root. A file is parsed again only when its text changed,
// so loading the same scene twice parses it once and an edited file is never served stale.
class SceneFileCache {
  public:
    explicit SceneFileCache(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path pathOf(const std::string& name) const { return root_ / name; }
    bool exists(const std::string& name) const;
    // Null with `error` set when the file is missing, unreadable or not valid JSON.
    std::shared_ptr<const SceneFileData> load(const std::string& name, std::string& error);

  private:
    struct Entry {
        std::string text;
        std::shared_ptr<const SceneFileData> data;
        std::string error;
    };
    std::filesystem::path root_;
    std::unordered_map<std::string, Entry> entries_;
};

// Where nodes sit in a document, found only when a message names one: the first question
// about a part of a document maps that part's nodes to their containers once.
class JsonPointerIndex {
  public:
    // The pointer of `node` inside `within` (whose own pointer is `base`); `base` alone when
    // the node is not there.
    std::string pointerOf(const Json& within, std::string_view base, const Json* node);

  private:
    struct Up {
        const Json* container;
        std::size_t index;
    };
    void add(const Json& container);
    std::unordered_map<const Json*, Up> up_;
    std::unordered_set<const Json*> indexed_;
};

// A node whose pointer is looked up when it is needed (see JsonPlace).
struct JsonNodePlace {
    JsonPointerIndex* index = nullptr;
    const Json* within = nullptr;
    std::string_view base;
    const Json* node = nullptr;
};

// A place in a document as a chain of keys and indices on the stack of the walk that reaches
// it; rendered as a JSON pointer only when a message needs it.
class JsonPlace {
  public:
    explicit JsonPlace(std::string_view base) : base_(base) {}
    explicit JsonPlace(const JsonNodePlace* node) : node_(node) {}
    JsonPlace child(std::string_view key) const { return JsonPlace(this, key, 0, false); }
    JsonPlace item(std::size_t index) const { return JsonPlace(this, {}, index, true); }
    std::string pointer() const;

  private:
    JsonPlace(const JsonPlace* up, std::string_view key, std::size_t index, bool isIndex)
        : up_(up), key_(key), index_(index), isIndex_(isIndex) {}
    void append(std::string& out) const;

    const JsonPlace* up_ = nullptr;
    std::string_view base_;               // the root's pointer text
    const JsonNodePlace* node_ = nullptr; // or the root's node, looked up when rendered
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// One reference token of a JSON pointer: "~" and "/" escaped.
std::string escapePointerToken(std::string_view key);

// Exactly `n` numbers in a JSON array, read into `out`.
bool readJsonNumbers(const Json& value, std::size_t n, float* out);

// `text` in double quotes, as messages name things.
std::string inQuotes(std::string_view text);

// A value as it is written in the file, cut short when long: "ten", [1,2], {"a":1,...}.
std::string describeJson(const Json& value);

} // namespace engine
