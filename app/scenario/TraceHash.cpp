/*
 * Turns an engine's state into one 64-bit number per frame and checks the sequence against an
 * earlier one. stateHash feeds a single Hasher the clocks, then the objects, then the store's
 * values, so the order of the feeding is part of the result. FrameTrace::follow plants a System in
 * the engine, whose frameStep calls onFrame to count, hash, print and compare; difference, asked
 * after the run, adds the case of a trace that stopped early. readTrace parses the lines onFrame
 * prints, so the two formats have to change together.
 */
#include "app/scenario/TraceHash.h"

#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/loop/EngineSystem.h"
#include "engine/meta/TypeInfo.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"

#include <bit>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <variant>

namespace app::scenario {

namespace {

// FNV-1a, 64 bits: stable across builds and machines, which std::hash is not.
class Hasher {
  public:
    // Each byte is mixed in by XOR and then multiplied, so the same bytes in another order give
    // another hash. The product is meant to wrap at 64 bits.
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ULL;
        }
    }
    void text(std::string_view s) {
        // The length goes in first to keep neighbouring texts apart: without it "ab" then "c"
        // would feed the same bytes as "a" then "bc".
        number(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // Integers, floats and flags all end here as eight bytes in memory order, so every value has a
    // fixed width in the stream.
    void number(std::uint64_t n) { bytes(&n, sizeof n); }
    // The bit pattern counts, not the numeric value: 0.0 and -0.0 hash differently, and so does a
    // difference in the last bit.
    void number(double d) { number(std::bit_cast<std::uint64_t>(d)); }
    // The 32 bits are widened, not converted to double: 1.0f feeds 0x3f800000, while 1.0 feeds
    // 0x3ff0000000000000.
    void number(float f) { number(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void flag(bool b) { number(static_cast<std::uint64_t>(b ? 1 : 0)); }
    template <class V> void vector(const V& v) {
        for (int i = 0; i < V::length(); ++i)
            number(static_cast<float>(v[i]));
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

void hashClocks(Hasher& h, engine::Engine& run) {
    const engine::Time& t = run.time();
    h.number(static_cast<std::uint64_t>(t.frameCount));
    h.number(t.time);
    h.number(t.realtime);
    h.number(t.timeScale);
    h.number(static_cast<std::uint64_t>(run.clock().utcMicros()));
    // The random's state, read from a copy so the run's own draws are left as they are.
    engine::Random copy = run.random();
    h.number(static_cast<std::uint64_t>(copy.nextU32()));
}

void hashMeta(Hasher& h, const engine::meta::Value& v);

// The address itself is kept out, as it differs from run to run. The flag tells a null reference
// from a target whose name is empty.
void hashRef(Hasher& h, const engine::Object* target, std::string_view name) {
    h.flag(target != nullptr);
    if (target)
        h.text(name);
}

void hashMeta(Hasher& h, const engine::meta::Value& v) {
    using engine::meta::Value;
    // The alternative's index comes first, since true and the int 1 would otherwise both feed just
    // the number 1. An alternative without a branch below adds its index and nothing more.
    h.number(static_cast<std::uint64_t>(v.data.index()));
    std::visit(
        [&h](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            // Ints are sign-extended on the way to 64 bits, so -1 goes in as 0xffffffffffffffff.
            if constexpr (std::is_same_v<X, bool>)
                h.flag(x);
            else if constexpr (std::is_same_v<X, int>)
                h.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
            else if constexpr (std::is_same_v<X, double>)
                h.number(x);
            else if constexpr (std::is_same_v<X, std::string>)
                h.text(x);
            else if constexpr (std::is_same_v<X, engine::Vec2> || std::is_same_v<X, engine::Vec3> ||
                               std::is_same_v<X, engine::Vec4>)
                h.vector(x);
            else if constexpr (std::is_same_v<X, engine::Color>)
                h.vector(engine::Vec4(x.r, x.g, x.b, x.a));
            else if constexpr (std::is_same_v<X, engine::Ref<engine::GameObject>>) {
                const engine::GameObject* o = x.get();
                hashRef(h, o, o ? std::string_view(o->name()) : std::string_view());
            } else if constexpr (std::is_same_v<X, engine::Ref<engine::Component>>) {
                // A component is known by the name of the object it sits on, so two components of
                // one object feed the same text here.
                const engine::Component* c = x.get();
                hashRef(h, c, c ? std::string_view(c->gameObject().name()) : std::string_view());
            } else if constexpr (std::is_same_v<X, engine::meta::EnumValue>)
                h.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(x.value)));
            else if constexpr (std::is_same_v<X, Value::List>) {
                // The size marks where a list ends, so items cannot pass for those of the list
                // around it.
                h.number(static_cast<std::uint64_t>(x.size()));
                for (const Value& item : x)
                    hashMeta(h, item);
            }
        },
        v.data);
}

// A registered value where it is stored: records field by field, lists item by item.
void hashStored(Hasher& h, const engine::meta::TypeInfo& type, void* address, int depth) {
    using engine::meta::Kind;
    constexpr int kDeepest = 8; // records within records: deeper than any scene writes
    // The start is depth 0 and lists count as a level just as records do. Depth 8 is still hashed;
    // anything at depth 9 adds nothing.
    if (depth > kDeepest)
        return;
    if (type.kind() == Kind::Record) {
        for (const engine::meta::FieldInfo* f : type.allFields())
            if (!f->isStatic && f->address)
                hashStored(h, *f->type, f->address(address), depth + 1);
        return;
    }
    if (type.kind() == Kind::List) {
        const std::size_t n = type.size(address);
        // An empty list still leaves its 0 in the hash.
        h.number(static_cast<std::uint64_t>(n));
        for (std::size_t i = 0; i < n; ++i)
            hashStored(h, *type.element(), type.at(address, i), depth + 1);
        return;
    }
    hashMeta(h, engine::meta::readAt(type, address));
}

// The registered fields a component stores (its data members; properties are computed and
// may cost or change something to read, and statics are not the component's own).
void hashFields(Hasher& h, engine::Component& c) {
    // Without type information there are no fields to walk; such a component counts by the "?" and
    // the enabled flag that hashObjects feeds.
    if (!c.type())
        return;
    void* self = &c;
    // Values go in without their field names, in the order allFields gives them, so registering
    // fields in another order changes the hash of an unchanged state.
    for (const engine::meta::FieldInfo* f : c.type()->allFields())
        if (!f->isStatic && f->address)
            hashStored(h, *f->type, f->address(self), 0);
}

// Objects are fed in the order the world visits them, so a change in that order alone changes the
// hash.
void hashObjects(Hasher& h, engine::Engine& run) {
    run.world().forEachObject([&h](engine::GameObject& o) {
        h.text(o.name());
        h.flag(o.activeSelf());
        h.flag(o.activeInHierarchy());
        // No parent is hashed; a reparented object shows in the child counts of the parents it
        // left and joined.
        h.number(static_cast<std::uint64_t>(o.childCount()));
        const engine::Transform& t = o.transform();
        h.vector(t.localPosition());
        h.vector(t.localRotation());
        h.vector(t.localScale());
        if (t.isRect()) {
            h.vector(t.anchoredPosition3D());
            h.vector(t.sizeDelta());
        }
        for (const auto& c : o.components()) {
            h.text(c->type() ? std::string_view(c->type()->name()) : std::string_view("?"));
            h.flag(c->enabled());
            hashFields(h, *c);
        }
        return true;
    });
}

void hashValue(Hasher& h, const engine::PrefsValue& v) {
    // The index separates types that share a bit pattern: the int 0 and the float 0.0f both feed 0
    // after it.
    h.number(static_cast<std::uint64_t>(v.index()));
    if (const int* i = std::get_if<int>(&v))
        h.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(*i)));
    else if (const float* f = std::get_if<float>(&v))
        h.number(*f);
    else
        h.text(std::get<std::string>(v));
}

} // namespace

std::uint64_t stateHash(engine::Engine& run, StoreKeys* keys) {
    Hasher h;
    hashClocks(h, run);
    hashObjects(h, run);
    if (keys)
        for (const std::string& key : keys->keys()) {
            // The names come from the store's file but the values from the running store, so a
            // known key's new value counts at once. A key that no longer has a value still adds
            // its name.
            h.text(key);
            if (const std::optional<engine::PrefsValue> v = run.prefs().value(key))
                hashValue(h, *v);
        }
    return h.value();
}

std::string hashText(std::uint64_t hash) {
    // Sixteen hex digits and the terminator; short values are padded, so 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// `error` must not be null: each failure writes through it unchecked.
std::optional<std::vector<std::uint64_t>> readTrace(const std::filesystem::path& file,
                                                    std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = file.string() + ": cannot read the file";
        return std::nullopt;
    }
    std::vector<std::uint64_t> hashes;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A prefix test: rfind limited to position 0 looks nowhere else in the line. The `final`
        // line is skipped here too, so it is not compared.
        if (line.rfind("frame ", 0) != 0)
            continue;
        unsigned long long frame = 0, hash = 0;
        // After two hashes only "frame 3 HASH" is accepted, so a gap, a repeat or a second trace
        // appended to the file is an error.
        if (std::sscanf(line.c_str(), "frame %llu %llx", &frame, &hash) != 2 ||
            frame != hashes.size() + 1) {
            *error = file.string() + ":" + std::to_string(number) + ": expected \"frame " +
                     std::to_string(hashes.size() + 1) + " HASH\"";
            return std::nullopt;
        }
        hashes.push_back(hash);
    }
    if (hashes.empty()) {
        *error = file.string() + ": no \"frame N HASH\" lines (the output of run --trace-hash)";
        return std::nullopt;
    }
    return hashes;
}

// The frame loop's hook: hands each frame to the trace.
class FrameTrace::System final : public engine::EngineSystem {
  public:
    // Both are held by plain reference, so the FrameTrace has to outlive the frames of every
    // engine it follows.
    System(FrameTrace& trace, engine::Engine& run) : trace_(trace), run_(run) {}
    void frameStep(float, float) override { trace_.onFrame(run_); }

  private:
    FrameTrace& trace_;
    engine::Engine& run_;
};

FrameTrace::FrameTrace(TraceSettings settings, std::ostream* out,
                       const std::filesystem::path& store)
    : settings_(std::move(settings)), out_(out), keys_(std::make_unique<StoreKeys>(store)) {}

FrameTrace::~FrameTrace() = default;

void FrameTrace::follow(engine::Engine& run, int line) {
    line_ = line;
    // One System per engine: a second would count and hash each frame twice. An engine made by a
    // restart has none yet and gets its own, while frames_ runs on.
    if (!run.system<System>())
        run.addSystem(std::make_unique<System>(*this, run));
}

void FrameTrace::onFrame(engine::Engine& run) {
    ++frames_;
    last_ = stateHash(run, keys_.get());
    if (out_ && settings_.print)
        *out_ << "frame " << frames_ << " " << hashText(last_) << "\n";
    // Only the first difference is kept; later frames are still counted, hashed and printed.
    if (firstDifference_ || !settings_.expected)
        return;
    const std::vector<std::uint64_t>& expected = *settings_.expected;
    // frames_ has already been raised, so frame 1 is compared with element 0. With 100 expected
    // hashes, frame 101 gives index 100 and is reported as going past the end.
    const auto index = static_cast<std::size_t>(frames_ - 1);
    if (index >= expected.size())
        firstDifference_ = "the trace goes on past the last frame of " + settings_.expectedName +
                           " (" + std::to_string(expected.size()) + ") at frame " +
                           std::to_string(frames_) + ", line " + std::to_string(line_);
    else if (expected[index] != last_)
        firstDifference_ = "the trace first differs from " + settings_.expectedName + " at frame " +
                           std::to_string(frames_) + ", line " + std::to_string(line_) +
                           ": expected " + hashText(expected[index]) + ", found " + hashText(last_);
}

// Hashes afresh instead of reusing last_, as commands after the last frame may have changed the
// state.
void FrameTrace::finish(engine::Engine& run) {
    if (out_ && settings_.print)
        *out_ << "final " << hashText(stateHash(run, keys_.get())) << "\n";
}

std::optional<std::string> FrameTrace::difference() const {
    if (firstDifference_ || !settings_.expected)
        return firstDifference_;
    const std::size_t expected = settings_.expected->size();
    // onFrame cannot notice frames that never came: 80 matching frames against 100 expected are
    // reported only here.
    if (static_cast<std::size_t>(frames_) < expected)
        return "the trace ends at frame " + std::to_string(frames_) + ", " +
               settings_.expectedName + " has " + std::to_string(expected) + " frames";
    return std::nullopt;
}

} // namespace app::scenario
