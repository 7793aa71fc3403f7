#include "engine/scene/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_set>

namespace engine {

// ------------------------------------------------------------------------------- storage

template <class T> T* JsonStorage::Blocks<T>::take(std::size_t n, std::size_t blockSize) {
    if (n == 0)
        return nullptr;
    if (blocks.empty() || used + n > capacity) {
        capacity = std::max(n, blockSize);
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        T* block = static_cast<T*>(std::malloc(capacity * sizeof(T)));
        if (!block)
            throw std::bad_alloc();
        blocks.emplace_back(block);
        used = 0;
    }
    T* at = blocks.back().get() + used;
    used += n;
    return at;
}

// Blocks below the allocator's threshold for mapping fresh pages, so that the memory of a
// document just freed serves the next one.
Json* JsonStorage::nodes(std::size_t n) {
    return nodes_.take(n, 2048);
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

namespace {
// Keys are short: compared in line, the first letter mostly settling it, rather than by a
// library call.
bool sameKey(const char* a, std::string_view b) {
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
} // namespace

Json::const_iterator Json::find(std::string_view key) const {
    if (!is_object())
        return end();
    const Json* first = payload_.first;
    const Json* last = first + count_;
    // Most objects hold a few members: the lengths tell most keys apart without a compare.
    constexpr std::uint32_t kScanned = 8;
    if (count_ <= kScanned) {
        for (const Json* m = first; m != last; ++m)
            if (m->keyLength_ == key.size() && sameKey(m->key_, key))
                return const_iterator(m);
        return end();
    }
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
    // `stream` reads a copy of `text` in place: every string and key is decoded where it
    // stands in that copy, which the storage keeps, so none is copied again.
    JsonBuilder(JsonStorage& storage, rapidjson::InsituStringStream& stream, std::string_view text,
                int maxNesting)
        : storage_(storage), stream_(stream), text_(text), maxNesting_(maxNesting) {}

    bool Null() { return push(Json::Type::Null), true; }
    bool Bool(bool b) { return push(Json::Type::Boolean).payload_.boolean = b, true; }
    bool Int(int i) { return Int64(i); }
    bool Uint(unsigned u) { return Uint64(u); }
    bool Int64(std::int64_t i) { return push(Json::Type::Integer).payload_.integer = i, true; }
    bool Uint64(std::uint64_t u) {
        return push(Json::Type::Unsigned).payload_.unsignedInteger = u, true;
    }
    bool Double(double d) {
        if (std::fabs(d) > std::numeric_limits<float>::max()) {
            numberEnd_ = stream_.Tell();
            return false;
        }
        return push(Json::Type::Float).payload_.number = d, true;
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
    bool String(const char* s, rapidjson::SizeType n, bool copied) {
        Json& j = push(Json::Type::String);
        j.payload_.text = copied ? copy(s, n) : s;
        j.count_ = n;
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool copied) {
        if (isRepeated({s, n})) {
            // At its opening quote, unless escapes made it longer as written.
            const std::size_t written = n + 2;
            stop(JsonError::Kind::DuplicateKey,
                 "the key \"" + std::string(s, n) + "\" is written twice in one object",
                 stream_.Tell() >= written && text_[stream_.Tell() - written] == '"' ? written : 0);
            return false;
        }
        key_ = copied ? copy(s, n) : s;
        keyLength_ = n;
        return true;
    }
    bool StartObject() { return open(); }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType) { return close(Json::Type::Object), true; }
    bool EndArray(rapidjson::SizeType) { return close(Json::Type::Array), true; }

    Json root() const { return stack_.empty() ? Json() : stack_.front(); }
    // Where the number beyond a float's range ended, if the parse stopped at one.
    std::optional<std::size_t> numberEnd() const { return numberEnd_; }
    // Why the builder stopped the parse itself, and where.
    const std::optional<JsonError>& stopped() const { return stopped_; }

  private:
    // A container still being read. Its start is an index because the stack may reallocate as
    // children are pushed.
    struct Open {
        std::size_t first; // on the stack
        const char* key;
        std::uint32_t keyLength;
    };

    // `back`: how far before the parser's place the fault starts.
    void stop(JsonError::Kind kind, std::string reason, std::size_t back) {
        const std::size_t at = stream_.Tell();
        stopped_ = JsonError{kind, at >= back ? at - back : 0, std::move(reason)};
    }
    // Whether the object being read already has the key. Objects are small; a large one is
    // checked through a set of its keys, kept only while it is read.
    bool isRepeated(std::string_view key) {
        constexpr std::size_t kScanned = 32;
        const std::size_t first = open_.back().first;
        const std::size_t members = stack_.size() - first;
        if (members <= kScanned) {
            for (std::size_t i = first; i < stack_.size(); ++i)
                if (stack_[i].keyLength_ == key.size() && sameKey(stack_[i].key_, key))
                    return true;
            return false;
        }
        if (largeKeysAt_ != first) {
            largeKeys_.clear();
            for (std::size_t i = first; i < stack_.size(); ++i)
                largeKeys_.insert(stack_[i].keyText());
            largeKeysAt_ = first;
        } else {
            largeKeys_.insert(stack_.back().keyText()); // the member read since the last key
        }
        return largeKeys_.count(key) > 0;
    }

    const char* copy(const char* s, std::size_t n) {
        char* at = storage_.text(n);
        if (n)
            std::memcpy(at, s, n);
        return at;
    }
    Json& push(Json::Type type) {
        Json& j = stack_.emplace_back();
        j.type_ = type;
        j.key_ = key_;
        j.keyLength_ = keyLength_;
        key_ = nullptr;
        keyLength_ = 0;
        return j;
    }
    bool open() {
        if (open_.size() >= static_cast<std::size_t>(maxNesting_)) {
            stop(JsonError::Kind::TooDeep,
                 "nesting deeper than " + std::to_string(maxNesting_) + " levels", 1);
            return false;
        }
        open_.push_back({stack_.size(), key_, keyLength_});
        key_ = nullptr;
        keyLength_ = 0;
        return true;
    }
    void close(Json::Type type) {
        const Open o = open_.back();
        open_.pop_back();
        const auto first = stack_.begin() + static_cast<std::ptrdiff_t>(o.first);
        const std::size_t n = stack_.size() - o.first;
        if (type == Json::Type::Object)
            sortMembers(first, stack_.end());
        if (largeKeysAt_ == o.first)
            largeKeysAt_ = kNoLargeObject;
        Json* block = storage_.nodes(n);
        std::copy(first, first + static_cast<std::ptrdiff_t>(n), block);
        stack_.resize(o.first);
        key_ = o.key;
        keyLength_ = o.keyLength;
        Json& j = push(type);
        j.payload_.first = block;
        j.count_ = static_cast<std::uint32_t>(n);
    }
    // Key order (keys are unique by now). Most objects are a handful of members, often in
    // order already: insertion sort, which allocates nothing, and a plain sort for long ones.
    static void sortMembers(std::vector<Json>::iterator first, std::vector<Json>::iterator last) {
        // Keys of one object mostly differ in their first byte, which settles the order at once.
        const auto byKey = [](const Json& a, const Json& b) {
            if (a.keyLength_ && b.keyLength_ && a.key_[0] != b.key_[0])
                return static_cast<unsigned char>(a.key_[0]) <
                       static_cast<unsigned char>(b.key_[0]);
            return a.keyText() < b.keyText();
        };
        constexpr std::ptrdiff_t kShort = 24;
        if (last - first > kShort) {
            std::sort(first, last, byKey);
            return;
        }
        for (auto it = first + (first != last ? 1 : 0); it < last; ++it) {
            if (!byKey(*it, *(it - 1)))
                continue;
            const Json moving = *it;
            auto hole = it;
            for (; hole != first && byKey(moving, *(hole - 1)); --hole)
                *hole = *(hole - 1);
            *hole = moving;
        }
    }

    JsonStorage& storage_;
    rapidjson::InsituStringStream& stream_;
    std::string_view text_;
    std::optional<std::size_t> numberEnd_;
    std::optional<JsonError> stopped_;
    int maxNesting_;
    static constexpr std::size_t kNoLargeObject = static_cast<std::size_t>(-1);
    std::size_t largeKeysAt_ = kNoLargeObject;
    std::unordered_set<std::string_view> largeKeys_;
    std::vector<Json> stack_;
    std::vector<Open> open_;
    const char* key_ = nullptr;
    std::uint32_t keyLength_ = 0;
};

namespace {

// Whether every byte is ASCII, so that there is no encoding to check, eight bytes at a time.
bool isAscii(std::string_view text) {
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        seen |= word;
    }
    for (; i < text.size(); ++i)
        seen |= static_cast<unsigned char>(text[i]);
    return (seen & 0x8080808080808080ull) == 0;
}

} // namespace

bool parseJson(std::string_view text, JsonStorage& storage, Json& root, JsonError& error,
               int maxNesting) {
    // Numbers by RapidJSON's normal-precision reading: every scene number ends as a float, far
    // coarser than its error, and its full-precision reading takes the leading-zero count of a
    // zero significand ("0e39"), which is undefined.
    constexpr unsigned kFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseInsituFlag;
    char* copy = storage.text(text.size() + 1);
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    rapidjson::InsituStringStream stream(copy);
    rapidjson::Reader reader;
    JsonBuilder builder(storage, stream, text, maxNesting);
    const rapidjson::ParseResult result =
        isAscii(text)
            ? reader.Parse<kFlags>(stream, builder)
            : reader.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(stream, builder);
    if (result.IsError() && builder.stopped()) {
        error = *builder.stopped();
        return false;
    }
    if (result.IsError()) {
        error.offset = result.Offset();
        error.reason = rapidjson::GetParseError_En(result.Code());
        if (result.Code() == rapidjson::kParseErrorNumberTooBig)
            error.kind = JsonError::Kind::NumberTooBig;
        if (const auto end = builder.numberEnd()) {
            error.kind = JsonError::Kind::OutsideFloatRange;
            error.offset = *end;
            while (error.offset > 0 && text[error.offset - 1] != '\0' &&
                   std::strchr("0123456789+-.eE", text[error.offset - 1]))
                --error.offset;
        }
        return false;
    }
    root = builder.root();
    return true;
}

} // namespace engine
