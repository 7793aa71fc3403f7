#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// The scenario language as parsed: plain data, no names resolved yet. Binding against the
// type registry happens later, so a word like `Car` or `LevelManager` is kept as written.
namespace app::scenario {

// ---- Values ----------------------------------------------------------------------------

struct Null {}; // `null`: an empty or destroyed reference

// A bare word on the value side (`Car`, `Time`, `absent`): an enum value or a type name,
// which only binding can tell apart.
struct Word {
    std::string name;
};

struct Vector {
    std::vector<double> components; // 2 to 4
};

struct Literal {
    std::variant<Null, bool, double, std::string, Vector, Word> value;
};

struct Operand;

struct Segment {
    enum class Kind { Member, Index, Call };
    Kind kind = Kind::Member;
    std::string name;          // Member and Call
    std::size_t index = 0;     // Index: `.0`
    std::vector<Operand> args; // Call: `.Op(a, b)`
};

struct Query {
    enum class Root {
        Name, // `LevelManager`, `GameData`, `Time`
        Path, // `/Root/Child/Leaf`, optionally `:Type`
        Pref, // `pref KEY`
    };
    Root root = Root::Name;
    std::string name;      // Name: the word; Pref: the key
    std::string path;      // Path: "/Root/Child/Leaf", names never empty
    std::string component; // Path: the `:Type`, or empty for the object itself
    std::vector<Segment> segments;

    bool endsWithCall() const {
        return !segments.empty() && segments.back().kind == Segment::Kind::Call;
    }
};

struct Operand {
    std::variant<Literal, Query> value;
};

enum class Comparison { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near, Contains };

// ---- Commands, one struct per kind -------------------------------------------------------

// Set-up
struct Seed {
    std::uint64_t value = 0;
};
struct ClockSet {
    std::string iso; // "2026-12-23T09:00:00+02:00", checked to be a valid date-time
};
struct ClockShift {
    double seconds = 0; // `+25h` is 90000
};
enum class PrefType { Int, Float, String };
struct PrefSet {
    PrefType type = PrefType::Int;
    std::string key;
    std::variant<std::int64_t, double, std::string> value; // the alternative matches type
};
struct PrefDelete {
    std::string key;
};
enum class PlatformKind { Android, Desktop };
struct Platform {
    PlatformKind kind = PlatformKind::Android;
};
struct Fps {
    int value = 60; // above 0
};

// Running
struct Boot {};
struct Restart {};
struct Load {
    int index = 0;
};
struct LoadFile {
    std::string path;
};
struct Frames {
    std::int64_t count = 0;
};
struct Wait {
    double seconds = 0;
};
struct WaitUntil {
    Query query;
    Comparison op = Comparison::Equal;
    Operand operand;
    double limitSeconds = 0;
};

// Acting
struct Press {
    std::string nameOrPath; // a button's object name, or a path starting with '/'
};
struct Call {
    Query query; // its last segment is a call
};
struct Set {
    Query query; // its last segment is a member or an index
    Operand value;
};
struct TouchButton {
    std::string name;
    bool down = true;
};
struct TouchAxis {
    std::string name;
    double value = 0;
};
struct PointerDown {};
struct PointerUp {};
struct PointerMove {
    double dx = 0;
    double dy = 0;
};
struct KeyBack {};
struct Move {
    Query target;
    std::array<double, 3> position{}; // when near is empty
    std::optional<Query> near;        // `move A near B`
};
enum class TriggerPhase { Enter, Stay, Exit };
struct Trigger {
    TriggerPhase phase = TriggerPhase::Enter;
    Query collider;
    Query trigger;
};
struct Kill {
    Query target;
};
struct Damage {
    Query target;
    double amount = 0;
};
enum class RewardedState { Ready, None, Complete };
struct AdRewarded {
    RewardedState state = RewardedState::Ready;
};

// Checking
struct Expect {
    Query query;
    Comparison op = Comparison::Equal;
    Operand operand;
};
struct ExpectScene {
    int index = 0;
};
struct ExpectActive {
    Query target;
    bool active = true; // `expect inactive` is false
};
struct ExpectText {
    Query target;
    std::string text;
};
struct ExpectEvent {
    std::string name;
    bool negated = false; // `expect no event`
};
struct ExpectEvents {
    std::vector<std::string> names; // at least one
};
enum class AdKind { Interstitial, Banner, Rewarded, NativeHidden, Init, RewardedLoad };
struct ExpectAd {
    AdKind kind = AdKind::Interstitial;
    std::optional<int> placement; // Interstitial, Banner, Rewarded, RewardedLoad
    std::optional<bool> consent;  // Init
    bool negated = false;         // `expect no ad`
};
struct ExpectAds {
    AdKind kind = AdKind::Interstitial; // a kind with placements
    std::vector<int> placements;        // in order; may be empty (none at all)
};
struct ExpectSound {
    std::string name;
    std::optional<int> count; // `expect sound NAME N`: exactly N plays
    bool negated = false;     // `expect no sound NAME`
};
struct ExpectLog {
    std::string text;
};
struct ExpectUrl {
    std::string text;
};
struct ExpectToast {
    std::string text;
};
struct ExpectExitDialog {};
struct ExpectQuit {};
struct Clear {};
struct Print {
    Query query;
};
struct Screen {};
struct Help { // the console prompt only; a script may not contain it
    std::string topic;
};
struct Quit {};

// One parsed command: the value its descriptor's parse made (one of the structs above, or
// a struct of the file that defines the command). The descriptor that made it reads it back
// with get<T>().
class Action {
  public:
    Action() = default;
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Action>>>
    Action(T value) // NOLINT: every command struct converts
        : held_(std::make_shared<const Held<std::decay_t<T>>>(std::move(value))) {}

    template <class T> const T* get() const {
        const auto* held = dynamic_cast<const Held<T>*>(held_.get());
        return held ? &held->value : nullptr;
    }
    template <class T> bool is() const { return get<T>() != nullptr; }
    bool empty() const { return !held_; }

  private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class T> struct Held final : Base {
        explicit Held(T v) : value(std::move(v)) {}
        T value;
    };
    std::shared_ptr<const Base> held_;
};

struct Command {
    std::string name; // the descriptor's name: "expect no sound"
    std::string file;
    int line = 0;     // 1-based
    std::string text; // the line as written, without its comment and surrounding blanks
    Action action;
};

// ---- Printing back in the script's syntax (failure messages, `print`, the console) --------

std::string describe(const Query& query);
std::string describe(const Literal& literal);
std::string describe(const Operand& operand);
std::string_view describe(Comparison op);
std::string_view describe(AdKind kind);

// A number as the script writes it: shortest exact decimal, never an exponent.
std::string formatNumber(double value);
// A text in double quotes with `\"` and `\\` escapes.
std::string quoteText(std::string_view text);

} // namespace app::scenario
