/*
 * Reads scene files, parses them, and turns faults into messages that name a place. A load reads
 * the whole file and parses it only when its text differs from the cached copy; a parse fault
 * becomes "name:line:column: why". Faults inside a parsed document are placed by JSON pointer
 * instead, either from the JsonPlace chain a walk builds as it descends, or from JsonPointerIndex,
 * which climbs from a node's address to its containers. Both hold bare pointers and views, so the
 * document must stay alive and in place while they are used.
 */
#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

std::string placeText(const std::string& name, std::string_view text, std::size_t offset) {
    const auto [line, column] = lineAndColumn(text, offset);
    return name + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, column 14: why".
std::string parseReason(const std::string& what) {
    // The search for ": " starts at "column ", so a ": " earlier in the text cannot cut the reason
    // in the wrong place. Text without "column " is searched from its start, and text without ": "
    // is returned whole.
    const std::size_t column = what.find("column ");
    const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The token of a number starting at `offset`.
std::string_view numberAt(std::string_view text, std::size_t offset) {
    std::size_t end = offset;
    // strchr also matches the terminating NUL of its list, so a NUL in the text has to be ruled
    // out first.
    while (end < text.size() && text[end] != '\0' && std::strchr("0123456789+-.eE", text[end]))
        ++end;
    return text.substr(offset, end - offset);
}

// The fast parser finds the fault; the messages are the ones this loader has always given
// (nlohmann-json's wording, at the place that parser reports), so the slower parser is asked
// again for a file that does not parse.
std::string parseFailure(const std::string& name, std::string_view text, const JsonError& e) {
    const std::string number(numberAt(text, e.offset));
    if (e.kind == JsonError::Kind::NumberTooBig)
        return placeText(name, text, e.offset) + ": number overflow parsing '" + number + "'";
    if (e.kind == JsonError::Kind::OutsideFloatRange)
        return placeText(name, text, e.offset) + ": number outside a float's range: " + number;
    // nlohmann's parser accepts deep nesting and repeated keys, so asking it again would give no
    // message for these two.
    if (e.kind == JsonError::Kind::TooDeep || e.kind == JsonError::Kind::DuplicateKey)
        return placeText(name, text, e.offset) + ": " + e.reason;
    try {
        const nlohmann::json accepted =
            nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& n) {
        // n.byte counts from 1 and points at the last character read.
        const std::size_t offset = n.byte > 0 ? n.byte - 1 : 0;
        return placeText(name, text, offset) + ": " + parseReason(n.what());
    } catch (const nlohmann::json::exception&) {
    }
    // Reached when the second parser accepts the text or fails in another way; the fast parser's
    // own place and reason are used then.
    return placeText(name, text, e.offset) + ": " + e.reason;
}

} // namespace

std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
    // An offset past the end counts as the end. In "ab\ncd", offset 4 passes the newline at 2, so
    // the line is 2, lineStart is 3 and the column is 4 - 3 + 1 = 2. Columns count bytes.
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, static_cast<int>(offset - lineStart) + 1};
}

std::shared_ptr<const SceneFileData> parseSceneFile(std::string name, std::string_view text,
                                                    std::string& error) {
    // As editors on some systems save it; places are counted from after it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    // The parser would read a NUL as the end of the text and drop all after it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = placeText(name, text, nul) + ": a NUL character, which a scene file cannot hold";
        return nullptr;
    }
    auto data = std::make_shared<SceneFileData>();
    JsonError failure;
    // Parsed straight into the shared object, because the document's values live in the storage
    // beside it. `name` is moved only after success, as the failure message still needs it.
    if (!parseJson(text, data->storage, data->doc, failure, kMaxJsonNesting)) {
        error = parseFailure(name, text, failure);
        return nullptr;
    }
    data->name = std::move(name);
    return data;
}

bool SceneFileCache::exists(const std::string& name) const {
    // The error_code overload makes a failed query read as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(pathOf(name), ec);
}

std::shared_ptr<const SceneFileData> SceneFileCache::load(const std::string& name,
                                                          std::string& error) {
    if (!exists(name)) {
        error = name + ": no such file";
        return nullptr;
    }
    // Opening at the end lets tellg give the size; binary mode keeps that size equal to the bytes
    // read.
    std::ifstream in(pathOf(name), std::ios::binary | std::ios::ate);
    std::string text;
    if (in) {
        text.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (!in) {
        error = name + ": cannot read the file";
        return nullptr;
    }
    Entry& entry = entries_[name];
    // A new entry has empty text, which equals that of an empty file, so the text alone cannot
    // show that nothing was parsed yet; having neither data nor error does. A failed parse is
    // cached too, and its error is repeated until the text changes.
    if (entry.text != text || (!entry.data && entry.error.empty())) {
        entry.error.clear();
        entry.data = parseSceneFile(name, text, entry.error);
        entry.text = std::move(text);
    }
    if (!entry.data)
        error = entry.error;
    return entry.data;
}

namespace {
void appendEscaped(std::string& out, std::string_view key) {
    for (const char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}
} // namespace

void JsonPointerIndex::add(const Json& container) {
    if (!container.is_array() && !container.is_object())
        return;
    std::size_t i = 0;
    for (const Json& member : container) {
        // Keyed by the member's address; the index matters only when the container is an array.
        up_[&member] = {&container, i++};
        add(member);
    }
}

std::string JsonPointerIndex::pointerOf(const Json& within, std::string_view base,
                                        const Json* node) {
    if (indexed_.insert(&within).second)
        add(within);
    std::vector<const Json*> chain; // from the node up to just below `within`
    // A node outside `within` runs out of containers and yields `base` alone. With base
    // "/templates/a", a node at item 0 of "children" yields "/templates/a/children/0".
    for (const Json* at = node; at != &within;) {
        const auto up = up_.find(at);
        if (up == up_.end())
            return std::string(base);
        chain.push_back(at);
        at = up->second.container;
    }
    std::string out(base);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Up& up = up_.at(*it);
        out += '/';
        if (up.container->is_object())
            appendEscaped(out, Json::const_iterator(*it).key());
        else
            out += std::to_string(up.index);
    }
    return out;
}

void JsonPlace::append(std::string& out) const {
    if (node_) {
        out += node_->index->pointerOf(*node_->within, node_->base, node_->node);
        return;
    }
    if (!up_) {
        out += base_;
        return;
    }
    // The parent writes first, so the text grows from the root down. Links point at their parents,
    // so each parent must outlive its children.
    up_->append(out);
    out += '/';
    if (!isIndex_) {
        appendEscaped(out, key_);
        return;
    }
    // A 64-bit index has at most 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index_);
    out.append(digits, end);
}

std::string JsonPlace::pointer() const {
    std::string out;
    out.reserve(64);
    append(out);
    return out;
}

std::string escapePointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    appendEscaped(out, key);
    return out;
}

bool readJsonNumbers(const Json& value, std::size_t n, float* out) {
    if (!value.is_array() || value.size() != n)
        return false;
    // A failure part way leaves earlier elements written: [1, "a"] sets out[0] and returns false,
    // so `out` is valid only on true.
    for (std::size_t i = 0; i < n; ++i) {
        if (!value[i].is_number())
            return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string describeJson(const Json& value) {
    constexpr std::size_t kLongest = 40;
    std::string text = value.dump();
    // A 50-byte text becomes its first 37 bytes and "...", 40 in all.
    if (text.size() > kLongest)
        text = text.substr(0, kLongest - 3) + "...";
    return text;
}

} // namespace engine
