#pragma once
// A parsed JSON document as the scene loader reads it: read-only, every value a 32-byte node,
// the members of a container side by side, strings in a few blocks, all freed at once.
//
// Objects keep their members in key order, as the loader has always read them: fields are
// set, and faults reported, in that order. A key written twice in one object is refused where
// it is written the second time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonStorage;

class Json {
  public:
    enum class Type : std::uint8_t {
        Null,
        Boolean,
        Integer,
        Unsigned,
        Float,
        String,
        Array,
        Object
    };

    class const_iterator {
      public:
        const_iterator() = default;
        explicit const_iterator(const Json* at) : at_(at) {}
        std::string_view key() const { return at_->keyText(); }
        const Json& value() const { return *at_; }
        const Json& operator*() const { return *at_; }
        const Json* operator->() const { return at_; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }

      private:
        const Json* at_ = nullptr;
    };

    Json() = default;

    Type type() const { return type_; }
    bool is_null() const { return type_ == Type::Null; }
    bool is_boolean() const { return type_ == Type::Boolean; }
    bool is_number() const {
        return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float;
    }
    bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
    bool is_number_unsigned() const { return type_ == Type::Unsigned; }
    bool is_number_float() const { return type_ == Type::Float; }
    bool is_string() const { return type_ == Type::String; }
    bool is_array() const { return type_ == Type::Array; }
    bool is_object() const { return type_ == Type::Object; }

    // Members of an object or items of an array; a scalar counts 1 and null 0, as in JSON
    // libraries generally.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return const_iterator(isContainer() ? payload_.first : this); }
    const_iterator end() const {
        return const_iterator(isContainer() ? payload_.first + count_ : this + (is_null() ? 0 : 1));
    }
    const Json& operator[](std::size_t index) const { return payload_.first[index]; }
    // The member named `key`, or end().
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }
    // The member named `key`, or a null value.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](const char* key) const { return (*this)[std::string_view(key)]; }

    std::string_view str() const { return {payload_.text, count_}; }
    // Numbers convert between kinds as a cast would; callers test the kind first.
    template <class T> T get() const;

    // Compact text as written back: "ten", [1,2], {"a":1}.
    std::string dump() const;

  private:
    friend class JsonBuilder;
    bool isContainer() const { return type_ == Type::Array || type_ == Type::Object; }
    std::string_view keyText() const { return {key_, keyLength_}; }
    void dumpTo(std::string& out) const;

    Type type_ = Type::Null;
    std::uint32_t count_ = 0; // members, items or characters
    std::uint32_t keyLength_ = 0;
    const char* key_ = nullptr; // as a member of an object
    union Payload {
        bool boolean;
        std::int64_t integer;
        std::uint64_t unsignedInteger;
        double number;
        const char* text;
        const Json* first;
    } payload_{.first = nullptr};
};

template <> inline std::string Json::get<std::string>() const {
    return std::string(str());
}
template <> inline std::string_view Json::get<std::string_view>() const {
    return str();
}
template <> inline bool Json::get<bool>() const {
    return payload_.boolean;
}
template <> inline double Json::get<double>() const {
    switch (type_) {
    case Type::Integer:
        return static_cast<double>(payload_.integer);
    case Type::Unsigned:
        return static_cast<double>(payload_.unsignedInteger);
    case Type::Float:
        return payload_.number;
    default:
        return 0.0;
    }
}
template <> inline float Json::get<float>() const {
    return static_cast<float>(get<double>());
}
template <> inline std::int64_t Json::get<std::int64_t>() const {
    switch (type_) {
    case Type::Integer:
        return payload_.integer;
    case Type::Unsigned:
        return static_cast<std::int64_t>(payload_.unsignedInteger);
    case Type::Float:
        return static_cast<std::int64_t>(payload_.number);
    default:
        return 0;
    }
}
template <> inline std::uint64_t Json::get<std::uint64_t>() const {
    return type_ == Type::Unsigned ? payload_.unsignedInteger
                                   : static_cast<std::uint64_t>(get<std::int64_t>());
}
template <> inline int Json::get<int>() const {
    return static_cast<int>(get<std::int64_t>());
}

// The blocks a document's nodes and strings live in.
class JsonStorage {
  public:
    Json* nodes(std::size_t n);
    char* text(std::size_t n);

  private:
    // Raw memory: nodes and text are written before they are read, and both are types whose
    // objects begin to exist in allocated memory as they are copied in (trivially copyable,
    // trivially destroyed), so no block is cleared or constructed first.
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    template <class T> struct Blocks {
        std::vector<std::unique_ptr<T, Free>> blocks;
        std::size_t used = 0, capacity = 0;
        T* take(std::size_t n, std::size_t blockSize);
    };
    Blocks<Json> nodes_;
    Blocks<char> text_;
};

// A parse failure: its byte offset in the text (a number's first character for the number
// faults), and why.
struct JsonError {
    enum class Kind { Syntax, NumberTooBig, OutsideFloatRange, TooDeep, DuplicateKey };
    Kind kind = Kind::Syntax;
    std::size_t offset = 0;
    std::string reason;
};

// Parses `text` (comments allowed) into `storage`; false with `error` set when it is not JSON,
// or when it holds a number beyond a float's range: every number in a scene file ends up in a
// float or an int, and a double beyond a float's range does not convert to one (undefined
// behaviour, not infinity).
// Containers nested deeper than `maxNesting` are refused (TooDeep, at the bracket), before
// any recursion goes that deep.
bool parseJson(std::string_view text, JsonStorage& storage, Json& root, JsonError& error,
               int maxNesting = 256);

} // namespace engine
