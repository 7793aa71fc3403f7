#pragma once
// Queries of the scenario language, evaluated against the running app: type roots (the first
// component of a type, or a plain type's singleton and statics), hierarchy paths, `pref KEY`,
// then members, list items and calls by the type registry. Data members are followed by
// address, so a `set` through records and lists writes in place.
//
// Nothing here throws or crashes on a bad query: a missing component, a null reference or a
// failed call comes back as an error text that the script's FAIL line shows.

#include "app/scenario/ScriptAst.h"
#include "engine/EngineFwd.h"
#include "engine/meta/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {
class GameApp;
}

namespace app::scenario {

// A value or why there is none.
template <class T> class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

  private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// What a query yields: the value, its registered type when known, and whether a `pref KEY`
// found nothing stored (`absent`, which no stored value equals).
struct Found {
    engine::meta::Value value;
    const engine::meta::TypeInfo* type = nullptr;
    bool absent = false;
};

// Text of a found value as scripts print it: 3, 0.5, "text", (1, 2, 3), Car, null, absent.
std::string show(const Found& found);

class QueryEvaluator {
  public:
    // Against the app's current run (it follows a restart) and the app's registry.
    explicit QueryEvaluator(GameApp& app);
    // Against any engine and registry (tests with types of their own).
    QueryEvaluator(std::function<engine::Engine&()> engine, const engine::meta::Registry& registry);

    Found absent() const { return Found{{}, nullptr, true}; }

    Result<Found> evaluate(const Query& query);
    // A literal converted for a place of type `want` (null: as written; numbers stay numbers,
    // enum words become that enum's value), or a query's value.
    Result<Found> operand(const Operand& operand, const engine::meta::TypeInfo* want);
    // The object a target names: an object, or a component's object.
    Result<engine::GameObject*> object(const Query& target);
    // Writes `value` to the member or list item the query ends with; the error says why not.
    std::optional<std::string> assign(const Query& target, const Operand& value);
    // `print`: a value, or a record's, singleton's or type's members as {name: value, ...}.
    Result<std::string> describeValue(const Query& query);

    // Where a walk through a query has got to (defined with the evaluator).
    struct Cursor;

  private:
    Result<Cursor> walk(const Query& query, std::size_t segments);
    Result<Cursor> root(const Query& query);
    Result<Cursor> step(Cursor cursor, const Segment& segment);
    Result<Cursor> member(Cursor cursor, const std::string& name);
    Result<Cursor> item(Cursor cursor, std::size_t index);
    Result<Cursor> call(Cursor cursor, const Segment& segment);
    Result<Found> read(const Cursor& cursor) const;
    Result<engine::meta::Value> literal(const Literal& literal, const engine::meta::TypeInfo* want);
    Result<std::string> describeObject(const Cursor& cursor);
    // Each readable member of `type` at `self` (statics need none) as name and text.
    std::vector<std::pair<std::string, std::string>> memberTexts(const engine::meta::TypeInfo& type,
                                                                 void* self, bool staticsOnly,
                                                                 bool withHelp = false) const;

    std::function<engine::Engine&()> engine_;
    const engine::meta::Registry& registry_;
};

} // namespace app::scenario
