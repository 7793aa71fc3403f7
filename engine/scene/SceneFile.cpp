#include "engine/scene/SceneFile.h"

#include <charconv>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// Offset of the first bracket that opens level `limit + 1`, skipping strings and comments.
std::optional<std::size_t> tooDeep(std::string_view text, int limit) {
    int depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

std::string placeText(const std::string& name, std::string_view text, std::size_t offset) {
    const auto [line, column] = lineAndColumn(text, offset);
    return name + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, column 14: why".
std::string parseReason(const std::string& what) {
    const std::size_t column = what.find("column ");
    const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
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
    if (auto at = tooDeep(text, kMaxSceneNesting)) {
        error = placeText(name, text, *at) + ": nesting deeper than " +
                std::to_string(kMaxSceneNesting) + " levels";
        return nullptr;
    }
    auto data = std::make_shared<SceneFileData>();
    try {
        data->doc = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points at the last character read.
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = placeText(name, text, offset) + ": " + parseReason(e.what());
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // Number overflow and the like carry no position: "[json.exception.out_of_range.406] why".
        const std::string what = e.what();
        const std::size_t tag = what.find("] ");
        error = name + ": " + (tag == std::string::npos ? what : what.substr(tag + 2));
        return nullptr;
    }
    data->name = std::move(name);
    return data;
}

bool SceneFileCache::exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(pathOf(name), ec);
}

std::shared_ptr<const SceneFileData> SceneFileCache::load(const std::string& name,
                                                          std::string& error) {
    if (!exists(name)) {
        error = name + ": no such file";
        return nullptr;
    }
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

void JsonPlace::append(std::string& out) const {
    if (!up_) {
        out += base_;
        return;
    }
    up_->append(out);
    out += '/';
    if (!isIndex_) {
        appendEscaped(out, key_);
        return;
    }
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

bool readJsonNumbers(const nlohmann::json& value, std::size_t n, float* out) {
    if (!value.is_array() || value.size() != n)
        return false;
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

std::string describeJson(const nlohmann::json& value) {
    constexpr std::size_t kLongest = 40;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLongest)
        text = text.substr(0, kLongest - 3) + "...";
    return text;
}

} // namespace engine
