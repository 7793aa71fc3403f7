/*
 * Turns JSON text into a compact tree of nodes and writes such a tree back as text. RapidJSON's
 * reader drives JsonBuilder, which keeps unfinished values on a stack and moves a container's
 * children into JsonStorage when the container closes, so a block is complete before its parent
 * points to it. Nodes hold bare pointers into that storage, so it must outlive every non-empty
 * string, key or container read from it. Members are sorted by key at closing, and lookup by name
 * depends on that order.
 */
#include "engine/scene/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace engine {

// ------------------------------------------------------------------------------- storage

template <class T> T* JsonStorage::Blocks<T>::take(std::size_t n, std::size_t blockSize) {
    // Empty strings and containers take no room: their pointer is null and their count 0.
    if (n == 0)
        return nullptr;
    // A run must be contiguous, so one that does not fit starts a new block and the rest of the
    // old one stays unused: with 4000 of 4096 nodes taken, a request for 200 abandons 96. A
    // request above the block size gets a block of exactly its size. Older blocks never move,
    // which keeps the pointers handed out valid.
    if (blocks.empty() || used + n > capacity) {
        capacity = std::max(n, blockSize);
        blocks.push_back(std::make_unique<T[]>(capacity));
        used = 0;
    }
    T* at = blocks.back().get() + used;
    used += n;
    return at;
}

Json* JsonStorage::nodes(std::size_t n) {
    return nodes_.take(n, 4096);
}
char* JsonStorage::text(std::size_t n) {
    return text_.take(n, 64 * 1024);
}

// ------------------------------------------------------------------------------- reading

std::size_t Json::size() const {
    if (isContainer())
        return count_;
    return is_null() ? 0 : 1;
}

Json::const_iterator Json::find(std::string_view key) const {
    if (!is_object())
        return end();
    const Json* first = payload_.first;
    const Json* last = first + count_;
    // The binary search stops at the first key not less than `key`, which may be a different key
    // or `last`, hence the equality test below.
    const Json* at = std::lower_bound(
        first, last, key, [](const Json& m, std::string_view k) { return m.keyText() < k; });
    return const_iterator(at != last && at->keyText() == key ? at : last);
}

const Json& Json::operator[](std::string_view key) const {
    // Static, so the reference returned for a missing key stays valid. A missing member and one
    // written as null look alike here; `contains` tells them apart.
    static const Json null;
    const const_iterator it = find(key);
    return it == end() ? null : *it;
}

// ------------------------------------------------------------------------------- writing

namespace {
void dumpString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

template <class T> void dumpNumber(std::string& out, T value) {
    // Room enough for the longest case, a double of 24 characters, so the conversion's error code
    // needs no check.
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}
} // namespace

void Json::dumpTo(std::string& out) const {
    switch (type_) {
    case Type::Null:
        out += "null";
        return;
    case Type::Boolean:
        out += payload_.boolean ? "true" : "false";
        return;
    case Type::Integer:
        dumpNumber(out, payload_.integer);
        return;
    case Type::Unsigned:
        dumpNumber(out, payload_.unsignedInteger);
        return;
    case Type::Float: {
        // The search for '.' or 'e' must start at this number, since `out` already holds the text
        // written before it.
        const std::size_t from = out.size();
        dumpNumber(out, payload_.number);
        // A float reads back as one: 2.0, not 2.
        if (out.find_first_of(".e", from) == std::string::npos)
            out += ".0";
        return;
    }
    case Type::String:
        dumpString(out, str());
        return;
    case Type::Array:
    case Type::Object: {
        out += is_array() ? '[' : '{';
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (i)
                out += ',';
            const Json& item = payload_.first[i];
            // A member's key is stored in its own node, so no separate list of keys is walked.
            if (is_object()) {
                dumpString(out, item.keyText());
                out += ':';
            }
            item.dumpTo(out);
        }
        out += is_array() ? ']' : '}';
        return;
    }
    }
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

// ------------------------------------------------------------------------------- parsing

// Builds nodes from the parser's events: values wait on a stack until their container ends,
// then move into storage side by side.
class JsonBuilder {
  public:
    JsonBuilder(JsonStorage& storage, const rapidjson::MemoryStream& stream)
        : storage_(storage), stream_(stream) {}

    bool Null() { return push(Json::Type::Null), true; }
    bool Bool(bool b) { return push(Json::Type::Boolean).payload_.boolean = b, true; }
    bool Int(int i) { return Int64(i); }
    bool Uint(unsigned u) { return Uint64(u); }
    bool Int64(std::int64_t i) { return push(Json::Type::Integer).payload_.integer = i, true; }
    bool Uint64(std::uint64_t u) {
        return push(Json::Type::Unsigned).payload_.unsignedInteger = u, true;
    }
    bool Double(double d) {
        // 1e39 and -1e39 are refused, the largest float itself is accepted. Returning false stops
        // the reader, and the saved position lets parseJson tell this stop from a syntax error.
        if (std::fabs(d) > std::numeric_limits<float>::max()) {
            numberEnd_ = stream_.Tell();
            return false;
        }
        return push(Json::Type::Float).payload_.number = d, true;
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        Json& j = push(Json::Type::String);
        j.payload_.text = copy(s, n);
        j.count_ = n;
        return true;
    }
    // The key waits in `key_` until the next value is pushed or the next container opens.
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        key_ = copy(s, n);
        keyLength_ = n;
        return true;
    }
    bool StartObject() { return open(), true; }
    bool StartArray() { return open(), true; }
    bool EndObject(rapidjson::SizeType) { return close(Json::Type::Object), true; }
    bool EndArray(rapidjson::SizeType) { return close(Json::Type::Array), true; }

    Json root() const { return stack_.empty() ? Json() : stack_.front(); }
    // Where the number beyond a float's range ended, if the parse stopped at one.
    std::optional<std::size_t> numberEnd() const { return numberEnd_; }

  private:
    // A container still being read. Its start is an index because the stack may reallocate as
    // children are pushed.
    struct Open {
        std::size_t first; // on the stack
        const char* key;
        std::uint32_t keyLength;
    };

    // The reader's string buffer does not outlast the callback, so the characters are copied. No
    // terminator is added; the length goes with the pointer.
    const char* copy(const char* s, std::size_t n) {
        char* at = storage_.text(n);
        if (n)
            std::memcpy(at, s, n);
        return at;
    }
    // The reference returned is good only until the next push, which may move the stack.
    Json& push(Json::Type type) {
        Json& j = stack_.emplace_back();
        j.type_ = type;
        j.key_ = key_;
        j.keyLength_ = keyLength_;
        // Cleared so that a following array item does not inherit the key.
        key_ = nullptr;
        keyLength_ = 0;
        return j;
    }
    void open() {
        // The container's own key is put aside here, as the keys of its members will pass through
        // `key_`.
        open_.push_back({stack_.size(), key_, keyLength_});
        key_ = nullptr;
        keyLength_ = 0;
    }
    void close(Json::Type type) {
        const Open o = open_.back();
        open_.pop_back();
        const auto first = stack_.begin() + static_cast<std::ptrdiff_t>(o.first);
        std::size_t n = stack_.size() - o.first;
        // For {"b":1,"a":2,"b":3} the stack holds three members; sorting leaves a:2 and b:3 in
        // front and makes `n` 2.
        if (type == Json::Type::Object)
            n = sortMembers(first, stack_.end());
        Json* block = storage_.nodes(n);
        std::copy(first, first + static_cast<std::ptrdiff_t>(n), block);
        // Drops all the children, including any duplicates left past `n`, and must follow the copy
        // into storage.
        stack_.resize(o.first);
        // Restores the key so that the push below gives it to the finished container, which takes
        // its children's place on the stack.
        key_ = o.key;
        keyLength_ = o.keyLength;
        Json& j = push(type);
        j.payload_.first = block;
        j.count_ = static_cast<std::uint32_t>(n);
    }
    // Key order, one member per key, the last written winning; the count kept.
    static std::size_t sortMembers(std::vector<Json>::iterator first,
                                   std::vector<Json>::iterator last) {
        const auto byKey = [](const Json& a, const Json& b) { return a.keyText() < b.keyText(); };
        // Members already in strict key order skip the sort. The duplicate test sees neighbours
        // only, so it counts only after the order test.
        if (std::is_sorted(first, last, byKey) &&
            std::adjacent_find(first, last, [](const Json& a, const Json& b) {
                return a.keyText() == b.keyText();
            }) == last)
            return static_cast<std::size_t>(last - first);
        // Stability keeps equal keys in written order, so the last of each run is the one written
        // last.
        std::stable_sort(first, last, byKey);
        auto out = first;
        for (auto it = first; it != last; ++it) {
            if (it + 1 != last && (it + 1)->keyText() == it->keyText())
                continue;
            *out++ = *it;
        }
        return static_cast<std::size_t>(out - first);
    }

    JsonStorage& storage_;
    const rapidjson::MemoryStream& stream_;
    std::optional<std::size_t> numberEnd_;
    std::vector<Json> stack_;
    std::vector<Open> open_;
    const char* key_ = nullptr;
    std::uint32_t keyLength_ = 0;
};

bool parseJson(std::string_view text, JsonStorage& storage, Json& root, JsonError& error) {
    // Numbers by RapidJSON's normal-precision reading: every scene number ends as a float, far
    // coarser than its error, and its full-precision reading takes the leading-zero count of a
    // zero significand ("0e39"), which is undefined.
    constexpr unsigned kFlags =
        rapidjson::kParseCommentsFlag | rapidjson::kParseValidateEncodingFlag;
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    JsonBuilder builder(storage, stream);
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    if (result.IsError()) {
        // `kind` is not reset for a syntax error, so the caller passes a fresh JsonError.
        error.offset = result.Offset();
        error.reason = rapidjson::GetParseError_En(result.Code());
        if (result.Code() == rapidjson::kParseErrorNumberTooBig)
            error.kind = JsonError::Kind::NumberTooBig;
        if (const auto end = builder.numberEnd()) {
            error.kind = JsonError::Kind::OutsideFloatRange;
            error.offset = *end;
            // The saved position is just past the number, so this steps back to its first
            // character: in {"a":1e39} from 9 to 5, stopping at the colon. The '\0' test is needed
            // because strchr also matches its string's terminator.
            while (error.offset > 0 && text[error.offset - 1] != '\0' &&
                   std::strchr("0123456789+-.eE", text[error.offset - 1]))
                --error.offset;
        }
        return false;
    }
    // Assigned on success only; after a failure `root` is unchanged, though `storage` may hold
    // pieces of the abandoned document.
    root = builder.root();
    return true;
}

} // namespace engine
