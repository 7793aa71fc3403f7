/*
 * Checks script commands against the type registry without running them and returns messages
 * headed by file and line. For each command the table's entry drives a LineBinder, which walks
 * every query segment by segment, carrying a Shape that says what kind of value has been reached.
 * Literals are then compared with the type found at the end of the walk. Where the type can only
 * be known at run time the shape becomes Unknown and later members are let through. A failed step
 * reports its message and ends that walk, so one mistake does not set off a chain of others.
 */
#include "app/scenario/Binder.h"
#include "app/scenario/Excerpt.h"
#include "app/scenario/Suggest.h"

#include "app/scenario/Commands.h"
#include "engine/meta/Registry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

namespace app::scenario {

using engine::meta::FieldInfo;
using engine::meta::Kind;
using engine::meta::OpInfo;
using engine::meta::TypeInfo;

namespace {

// ", did you mean "Coins"?" for a near miss, else nothing; short names allow fewer edits.
std::string suggestion(std::string_view wrong, const std::vector<std::string>& names) {
    const std::vector<std::string_view> views(names.begin(), names.end());
    return didYouMean(wrong, views, wrong.size() < 4 ? 2 : 3);
}

// Goes by the first letter alone: "enum" gives "an enum", "list" gives "a list", and an empty kind
// counts as a consonant.
std::string article(std::string_view kind) {
    const char c = kind.empty() ? 'x' : kind.front();
    const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    return (vowel ? "an " : "a ") + std::string(kind);
}

// 1 gives "1 argument"; 0 and 2 give "0 arguments" and "2 arguments".
std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// What binding knows of the value a query has reached.
struct Shape {
    // Unknown lets any further segment pass. Nothing has two meanings, told apart by the text:
    // with a text it is the result of a void or routine operation, with an empty text it marks a
    // failure that has already been reported.
    enum class Kind { Unknown, Type, Object, List, Vector, Leaf, Nothing };
    Kind kind = Kind::Unknown;
    // Null for Unknown, for a pref and for a failure; an Object also has null here when the
    // registry holds no GameObject.
    const TypeInfo* type = nullptr;
    std::string text; // the query so far
};

// The names a vector or colour has.
std::string_view partNames(engine::meta::Kind k) {
    switch (k) {
    case Kind::Vec2:
        return "xy";
    case Kind::Vec4:
        return "xyzw";
    case Kind::Color:
        return "rgba";
    default:
        return "xyz"; // Vec3, and a rotation reads as Euler angles
    }
}

// A colour gives "r, g, b, a", for the message that refuses a wrong part name.
std::string partList(engine::meta::Kind k) {
    std::string out;
    for (const char c : partNames(k))
        out += (out.empty() ? "" : ", ") + std::string(1, c);
    return out;
}

// What a literal must be to fit a place of kind `k`; nothing when it fits or cannot be told.
std::optional<std::string> misfit(const Literal& lit, const TypeInfo& want) {
    const Kind k = want.kind();
    // Called only once a literal has failed to fit, to word the message; the kinds with an empty
    // text here return before that.
    const auto need = [&]() -> std::string {
        switch (k) {
        case Kind::Bool:
            return "true or false";
        case Kind::Int:
            return "a whole number";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a text";
        case Kind::Enum:
            return "a value of " + want.name();
        case Kind::Vec2:
            return "a 2D vector";
        case Kind::Vec3:
            return "a 3D vector";
        case Kind::Vec4:
            return "a 4D vector";
        case Kind::Quat:
            return "Euler angles (x, y, z)";
        case Kind::Color:
            return "a colour (r, g, b, a)";
        default:
            return {};
        }
    };
    bool fits = true;
    if (std::holds_alternative<Word>(lit.value))
        return std::nullopt; // words are checked by name
    if (k == Kind::Bool)
        fits = std::holds_alternative<bool>(lit.value);
    else if (k == Kind::Int || k == Kind::Enum) {
        // A script number is a double, so whole-number places test the value: 3 fits, while 2.5
        // and 3000000000 (above the int maximum) do not. An enum also takes a quoted text, but
        // whether the enum has that value is not looked up here.
        if (auto* d = std::get_if<double>(&lit.value))
            fits = *d == std::floor(*d) && *d >= std::numeric_limits<int>::min() &&
                   *d <= std::numeric_limits<int>::max();
        else
            fits = k == Kind::Enum && std::holds_alternative<std::string>(lit.value);
    } else if (k == Kind::Float)
        fits = std::holds_alternative<double>(lit.value);
    else if (k == Kind::String)
        fits = std::holds_alternative<std::string>(lit.value) ||
               std::holds_alternative<Null>(lit.value);
    else if (k == Kind::Vec2 || k == Kind::Vec3 || k == Kind::Vec4 || k == Kind::Quat ||
             k == Kind::Color) {
        const auto* v = std::get_if<Vector>(&lit.value);
        const std::size_t n = v ? v->components.size() : 0;
        // Vec2 and Vec3 each take two or three components, so (1, 2) fits a 3D place. Quat and
        // Color take three or four, Vec4 exactly four. A literal that is no vector counts as 0
        // components and fits none of them.
        fits = (k == Kind::Vec2 && (n == 2 || n == 3)) || (k == Kind::Vec3 && (n == 2 || n == 3)) ||
               (k == Kind::Vec4 && n == 4) ||
               ((k == Kind::Quat || k == Kind::Color) && (n == 3 || n == 4));
    } else {
        // References, lists, records and the other remaining kinds cannot be judged from a
        // literal, so they pass.
        return std::nullopt;
    }
    if (fits)
        return std::nullopt;
    return "wants " + need() + ", got " + describe(lit);
}

// Binds the commands of one script line; collects messages without location.
class LineBinder final : public BindContext {
  public:
    // GameObject is looked up once, because every path and object reference leads to it. It may be
    // null, so the lookups that fall back on it test it first.
    LineBinder(const engine::meta::Registry& registry, std::vector<std::string>& errors)
        : registry_(registry), errors_(errors), gameObject_(registry.find("GameObject")) {}

    // The shape is dropped: the walk is made for the messages it leaves.
    void query(const Query& q) override { reach(q); }
    void comparison(const Query& q, const Operand& value) override {
        // The left side is bound first, since its type decides how a word on the right is read.
        // The empty place name switches off the literal check, and `absent` is allowed only when
        // the left side is a pref.
        const Shape left = reach(q);
        operand(value, valueType(left), q.root == Query::Root::Pref, "");
    }
    void assignment(const Query& place, const Operand& value) override {
        const Shape s = reach(place);
        // Passing the place's text turns the literal check on: assigning 2.5 to an int field is
        // reported here, while comparing the two is not.
        operand(value, valueType(s), false, describe(place));
    }

    // Follows a query from its root to its last segment. For `A.b[2].x`, where b is a list of
    // Vec3, the shapes are Type, List, Vector and then a float Leaf.
    Shape reach(const Query& q) {
        Shape s = root(q);
        for (const Segment& seg : q.segments) {
            // This also catches a step that failed in an earlier round, since failed() gives the
            // same empty text; the segments after it add no messages.
            if (s.kind == Shape::Kind::Nothing && s.text.empty())
                return s; // root already failed
            s = step(s, seg);
        }
        return s;
    }

    // A value for a place whose type is `want` (null when not known statically).
    // `where` names the place in messages; empty: only words are checked (a comparison may
    // hold a value of another kind, like 2.5 against a whole number).
    void operand(const Operand& o, const TypeInfo* want, bool allowAbsent,
                 const std::string& where) {
        // A query on the value side is bound for its own mistakes, but its type is not compared
        // with `want`.
        if (auto* q = std::get_if<Query>(&o.value)) {
            reach(*q);
            return;
        }
        const Literal& lit = std::get<Literal>(o.value);
        // Words are looked up even when `where` is empty, so a misspelt enum value is found in
        // comparisons too.
        if (auto* w = std::get_if<Word>(&lit.value)) {
            word(w->name, want, allowAbsent);
            return;
        }
        if (want && !where.empty())
            if (std::optional<std::string> m = misfit(lit, *want))
                error(where + " " + *m);
    }

    // A target of `move` or `expect active`: something with an object.
    void target(const Query& q, const char* command) override {
        const Shape s = reach(q);
        if (s.kind == Shape::Kind::Nothing && s.text.empty())
            return; // already reported
        // Unknown passes, because the object may prove suitable at run time. A registered type
        // passes only if it is a component, so a plain type with static members is refused.
        const bool notObject = s.kind == Shape::Kind::Leaf || s.kind == Shape::Kind::Vector ||
                               s.kind == Shape::Kind::List || s.kind == Shape::Kind::Nothing ||
                               (s.kind == Shape::Kind::Type && s.type->kind() != Kind::Component);
        if (notObject)
            error(std::string(command) + " needs an object or a component, and " + s.text +
                  " is neither");
    }

    void error(std::string message) override { errors_.push_back(std::move(message)); }

  private:
    // The registered type of a shape's value, for the literal on the other side.
    static const TypeInfo* valueType(const Shape& s) {
        // Lists, objects and unknown values give null, which leaves a literal on the other side
        // unchecked; so does a pref, whose leaf has no type.
        return s.kind == Shape::Kind::Leaf || s.kind == Shape::Kind::Vector ? s.type : nullptr;
    }

    Shape failed() { return Shape{Shape::Kind::Nothing, nullptr, {}}; } // an error was reported

    Shape root(const Query& q) {
        switch (q.root) {
        case Query::Root::Pref:
            // The registry says nothing of what a pref holds, so the leaf has no type; a member or
            // index after it is still refused.
            return Shape{Shape::Kind::Leaf, nullptr, "pref " + q.name};
        case Query::Root::Path: {
            // As the script wrote it: a path followed by members is quoted.
            const std::string text =
                q.component.empty() && !q.segments.empty()
                    ? quoteText(q.path)
                    : describe(Query{Query::Root::Path, {}, q.path, q.component, {}});
            if (q.component.empty())
                return Shape{Shape::Kind::Object, gameObject_, text};
            // The component's name is checked here, but members after it are not, because the
            // shape returned below is Unknown.
            const TypeInfo* t = registry_.find(q.component);
            if (!t) {
                error("unknown type " + quotedExcerpt(q.component) +
                      suggestion(q.component, typeNames()));
                return failed();
            }
            if (t->kind() != Kind::Component) {
                error(quotedExcerpt(q.component) + " is not a component type");
                return failed();
            }
            // The object's component may be of a type derived from it: known at run time.
            return Shape{Shape::Kind::Unknown, nullptr, text};
        }
        case Query::Root::Name:
            break;
        }
        // A bare name must be a registered type, and only components and plain types can start a
        // query.
        const TypeInfo* t = registry_.find(q.name);
        if (!t) {
            error("unknown type " + quotedExcerpt(q.name) + suggestion(q.name, typeNames()));
            return failed();
        }
        if (t->kind() == Kind::Component || t->kind() == Kind::Plain)
            return Shape{Shape::Kind::Type, t, q.name};
        // Records get a message of their own, because they can be queried, just not as a starting
        // point.
        if (t->kind() == Kind::Record)
            error(q.name + " is a record: reach it through a field of a component or a type");
        else
            error(q.name + " is " + article(engine::meta::kindName(t->kind())) +
                  ", not a component or a type with static members");
        return failed();
    }

    // Turns the type of a field, list item or operation result into the shape the next step starts
    // from. A null type becomes Unknown, so missing type information never causes a refusal.
    Shape shapeOf(const TypeInfo* t, std::string text) const {
        if (!t)
            return Shape{Shape::Kind::Unknown, nullptr, std::move(text)};
        switch (t->kind()) {
        case Kind::Record:
        case Kind::Plain:
            return Shape{Shape::Kind::Type, t, std::move(text)};
        case Kind::ObjectRef:
            return Shape{Shape::Kind::Object, gameObject_, std::move(text)};
        case Kind::List:
            return Shape{Shape::Kind::List, t, std::move(text)};
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Vec4:
        case Kind::Quat:
        case Kind::Color:
            return Shape{Shape::Kind::Vector, t, std::move(text)};
        // The text is kept, which sets this apart from failed() and lets a later step say that the
        // call yields nothing.
        case Kind::Void:
        case Kind::Routine:
            return Shape{Shape::Kind::Nothing, t, std::move(text)};
        // The value may be of a derived type with more members, so checking stops here rather than
        // refuse them.
        case Kind::Component:
        case Kind::ComponentRef:
            return Shape{Shape::Kind::Unknown, nullptr, std::move(text)};
        // Booleans, numbers, texts and enums end up here: values without members.
        default:
            return Shape{Shape::Kind::Leaf, t, std::move(text)};
        }
    }

    std::string segmentText(const Shape& s, const Segment& seg) const {
        if (seg.kind == Segment::Kind::Index)
            return extendedText(s.text, seg.index);
        if (seg.kind == Segment::Kind::Member)
            return extendedText(s.text, "." + seg.name);
        // A query with an empty name and this one segment makes describe() write the call alone,
        // which is then added to the text so far.
        Query q{Query::Root::Name, "", {}, {}, {seg}};
        return extendedText(s.text, describe(q)); // ".Op(args)"
    }

    // Takes one segment further: returns the shape it leads to, or reports why it cannot be taken
    // and returns failed().
    Shape step(const Shape& s, const Segment& seg) {
        const std::string text = segmentText(s, seg);
        switch (s.kind) {
        case Shape::Kind::Unknown: {
            // The operation is unknown, but queries and words inside its arguments can still be
            // checked.
            if (seg.kind == Segment::Kind::Call)
                args(seg, nullptr, s.text + "." + seg.name);
            return Shape{Shape::Kind::Unknown, nullptr, text};
        }
        case Shape::Kind::Type:
        case Shape::Kind::Object:
            return memberOf(s, seg, text);
        case Shape::Kind::List: {
            // The index is not compared with a length, which is known only at run time; `last`
            // gives the same shape as an index does.
            if (seg.kind == Segment::Kind::Index)
                return shapeOf(s.type->element(), text);
            if (seg.kind == Segment::Kind::Member && seg.name == "count")
                return Shape{Shape::Kind::Leaf, registry_.find("int"), text};
            if (seg.kind == Segment::Kind::Member && seg.name == "last")
                return shapeOf(s.type->element(), text);
            // Only a member or a call can get here, so the segment has a name to show.
            error(s.text + " is a list: it has count, last and items by index, not " +
                  quotedExcerpt(seg.name));
            return failed();
        }
        case Shape::Kind::Vector: {
            const std::string_view parts = partNames(s.type->kind());
            // The length test matters, as only the first letter is looked up: without it `.xq`
            // would pass as x. On a Vec2, `.z` is refused with "it has x, y".
            if (seg.kind == Segment::Kind::Member && seg.name.size() == 1 &&
                parts.find(seg.name.front()) != std::string_view::npos)
                return Shape{Shape::Kind::Leaf, registry_.find("float"), text};
            error(s.text + " is " + article(engine::meta::kindName(s.type->kind())) + ": it has " +
                  partList(s.type->kind()) + ", not " + quotedExcerpt(segName(seg)));
            return failed();
        }
        case Shape::Kind::Leaf: {
            // A pref is a leaf without a type, so it is called a "stored value" in the message.
            const std::string kind =
                s.type ? std::string(engine::meta::kindName(s.type->kind())) : "stored value";
            if (seg.kind == Segment::Kind::Index)
                error(s.text + " is " + article(kind) + ", not a list");
            else
                error(s.text + " is " + article(kind) + ": it has no member " +
                      quotedExcerpt(seg.name));
            return failed();
        }
        case Shape::Kind::Nothing:
            // An empty text means the failure was reported before, so nothing is added.
            if (!s.text.empty())
                error(s.text + " yields nothing, so it has no " + quotedExcerpt(segName(seg)));
            return failed();
        }
        return failed();
    }

    // An index has no name, so messages show its number instead.
    static std::string segName(const Segment& seg) {
        return seg.kind == Segment::Kind::Index ? std::to_string(seg.index) : seg.name;
    }

    // A member or call on a registered type (a component also has its object's members).
    Shape memberOf(const Shape& s, const Segment& seg, const std::string& text) {
        const TypeInfo* t = s.type;
        const bool component = t && t->kind() == Kind::Component;
        // The type's own field wins; GameObject's is tried only for a component that lacks the
        // name. opOf follows the same order, and a record or plain type never falls back.
        const auto fieldOf = [&](const std::string& n) -> const FieldInfo* {
            const FieldInfo* f = t ? t->field(n) : nullptr;
            if (!f && component && gameObject_)
                f = gameObject_->field(n);
            return f;
        };
        const auto opOf = [&](const std::string& n) -> const OpInfo* {
            const OpInfo* o = t ? t->op(n) : nullptr;
            if (!o && component && gameObject_)
                o = gameObject_->op(n);
            return o;
        };
        // Without a type, which happens for an object when GameObject is not registered, messages
        // name the query text instead.
        const std::string owner = t ? t->name() : s.text;
        if (seg.kind == Segment::Kind::Index) {
            error(s.text + " is not a list");
            return failed();
        }
        if (seg.kind == Segment::Kind::Member) {
            const FieldInfo* f = fieldOf(seg.name);
            if (!f) {
                // The name exists as an operation, so the message shows the call form instead of
                // suggesting a similar field.
                if (opOf(seg.name))
                    error(s.text + "." + seg.name + " is an operation: call it as " + seg.name +
                          "(...)");
                else
                    error(owner + " has no member " + quotedExcerpt(seg.name) +
                          withMemberHelp(suggestion(seg.name, memberNames(t, component)), t));
                return failed();
            }
            // A plain type opens its instance fields only when it has a singleton to read them
            // from; otherwise just the static ones can be reached. Components and records skip
            // this test.
            if (t && t->kind() == Kind::Plain && !t->hasSingleton() && !f->isStatic) {
                error(s.text + "." + seg.name + " belongs to an instance, and " + owner +
                      " has only static members");
                return failed();
            }
            return shapeOf(f->type, text);
        }
        const OpInfo* op = opOf(seg.name);
        if (!op) {
            if (fieldOf(seg.name))
                error(s.text + "." + seg.name + " is not an operation");
            else
                error(owner + " has no operation " + quotedExcerpt(seg.name) +
                      withMemberHelp(suggestion(seg.name, opNames(t, component)), t));
            return failed();
        }
        // The count must match exactly. Two arguments for an operation with one parameter give
        // "takes 1 argument, got 2", and the arguments themselves are then not looked at.
        if (seg.args.size() != op->params.size()) {
            error(s.text + "." + seg.name + " takes " + plural(op->params.size(), "argument") +
                  ", got " + std::to_string(seg.args.size()));
            return failed();
        }
        // A bad argument is reported but does not fail the step: the result type is known
        // regardless, so the segments after the call are still checked.
        args(seg, op, s.text + "." + seg.name);
        return shapeOf(op->result, text);
    }

    // Call arguments: checked against the parameters when the operation is known.
    void args(const Segment& seg, const OpInfo* op, const std::string& callee) {
        for (std::size_t i = 0; i < seg.args.size(); ++i) {
            // Null when the operation is unknown, which leaves literals unchecked; messages count
            // arguments from 1.
            const TypeInfo* want = op && i < op->params.size() ? op->params[i] : nullptr;
            operand(seg.args[i], want, false,
                    "argument " + std::to_string(i + 1) + " of " + callee);
        }
    }

    // The order of the tests matters. `absent` is settled first, then a place with an enum type
    // accepts that enum's values and no other word. For any other place the name of a registered
    // type or a value of any registered enum will do, so a word set against an int passes if some
    // enum has it.
    void word(const std::string& w, const TypeInfo* want, bool allowAbsent) {
        if (w == "absent") {
            if (!allowAbsent)
                error("absent is only for pref comparisons, like expect pref KEY == absent");
            return;
        }
        if (want && want->kind() == Kind::Enum) {
            if (!want->enumValue(w))
                error(quotedExcerpt(w) + " is not a value of " + want->name());
            return;
        }
        if (registry_.find(w))
            return;
        for (const TypeInfo* t : registry_.namedTypes())
            if (t->kind() == Kind::Enum && t->enumValue(w))
                return;
        error("unknown word " + quotedExcerpt(w) + ": it is neither a value of an enum nor a type");
    }

    // Lists just the kinds root() accepts as a start, so a suggestion never names a record or an
    // enum.
    std::vector<std::string> typeNames() const {
        std::vector<std::string> out;
        for (const TypeInfo* t : registry_.namedTypes())
            if (t->kind() == Kind::Component || t->kind() == Kind::Plain)
                out.push_back(t->name());
        return out;
    }

    // Gathers the names fieldOf would find, GameObject's included for a component, so suggestions
    // match what the lookup accepts.
    std::vector<std::string> memberNames(const TypeInfo* t, bool component) const {
        std::vector<std::string> out;
        if (t)
            for (const FieldInfo* f : t->allFields())
                out.push_back(f->name);
        if (component && gameObject_)
            for (const FieldInfo* f : gameObject_->allFields())
                out.push_back(f->name);
        return out;
    }

    std::vector<std::string> opNames(const TypeInfo* t, bool component) const {
        std::vector<std::string> out;
        // Climbs the base types by hand, as ownOps() is asked of one type at a time; inherited
        // operations are then suggested as well.
        for (const TypeInfo* b = t; b; b = b->base())
            for (const OpInfo& o : b->ownOps())
                out.push_back(o.name);
        if (component && gameObject_)
            for (const OpInfo& o : gameObject_->ownOps())
                out.push_back(o.name);
        return out;
    }

    // Held by reference along with the message list, so both must outlive the binder, which bind()
    // creates afresh for each command.
    const engine::meta::Registry& registry_;
    std::vector<std::string>& errors_;
    const TypeInfo* gameObject_;
};

} // namespace

Binder::Binder(const engine::meta::Registry& registry, const CommandTable& commands)
    : registry_(registry), commands_(commands) {}

// Binds one command; an empty result means that nothing wrong was found.
std::vector<std::string> Binder::bind(const Command& command) const {
    std::vector<std::string> messages;
    const CommandEntry* entry = commands_.find(command.name);
    // An entry that is missing or has no `run` gives only the unavailable message, and its
    // arguments are not bound. An entry with `run` but no `bind` has nothing to check and yields
    // no messages.
    if (!entry || !entry->run) {
        messages.push_back(commands_.unavailableMessage(command));
    } else if (entry->bind) {
        LineBinder b(registry_, messages);
        entry->bind(command.action, b);
    }
    std::vector<std::string> out;
    for (const std::string& m : messages)
        out.push_back(command.file + ":" + std::to_string(command.line) + ": " + m);
    return out;
}

// Binds every command even after errors, so one pass reports them all, in the order of the
// commands.
std::vector<std::string> Binder::bind(const std::vector<Command>& commands) const {
    std::vector<std::string> out;
    for (const Command& c : commands)
        for (std::string& e : bind(c))
            out.push_back(std::move(e));
    return out;
}

} // namespace app::scenario
