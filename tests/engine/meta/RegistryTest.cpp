// The type registry: fields of every kind, properties, statics, singletons and operations,
// all by name, with failures returned as values.
#include "engine/meta/TypeBuilder.h"
#include "tests/engine/support/EngineFixture.h"

#include <array>

namespace engine::test {
namespace {

using meta::Value;

// The values leave gaps on purpose of the checks below: 5 is Drive although it is the second
// entry, and 3 belongs to no mode and must be refused.
enum class Mode { Walk = 0, Drive = 5, Fly = 7 };

struct Wheel {
    float radius = 0.3f;
    std::string name;
    // Used by registry.add when it is given only a name; a type without such a function passes its
    // description as a second argument, as the last test does.
    static void describe(meta::TypeBuilder<Wheel>& t) {
        t.field("radius", &Wheel::radius).field("name", &Wheel::name);
    }
};

class Target : public Component {
  public:
    // It has nothing to describe, but it must still be registered so that references to it can
    // name the type they want.
    static void describe(meta::TypeBuilder<Target>&) {}
};

class Garage : public Component {
  public:
    static void describe(meta::TypeBuilder<Garage>& t);

    bool open = false;
    int slots = 0;
    float price = 0.f;
    std::string owner;
    Mode mode = Mode::Walk;
    Vec2 size{0.f};
    Vec3 spot{0.f};
    Color paint;
    Ref<GameObject> door;
    Ref<Target> target;
    std::vector<int> codes;
    // A fixed array takes a list of exactly its own length, so two items for levels fail, while
    // the vectors take lists of differing lengths, empty ones included.
    std::array<float, 3> levels{};
    std::vector<Ref<GameObject>> cars;
    std::vector<Mode> modes;
    std::vector<std::string> names;
    std::array<Vec3, 2> corners{};
    std::vector<Color> colors;
    std::vector<Ref<Target>> targets;
    // A record cannot be assigned from a value as a whole; its fields are reached through the
    // address of this member.
    Wheel spare;
    std::vector<Wheel> wheels;
    // Counts how far the countdown routine has come, so tests can see when each part of it runs.
    int ticks = 0;

    int capacity() const { return capacity_; }
    // Negative input becomes 0 without an error, so a write through the registry succeeds even
    // when the stored number differs from the given one.
    void setCapacity(int c) { capacity_ = c < 0 ? 0 : c; }
    std::string label() const { return std::string("G").append(std::to_string(slots)); }

    void openUp() { open = true; }
    void setOwner(const std::string& o) { owner = o; }
    int add(int a, int b) { return a + b; }
    float scaled(float f) const { return f * static_cast<float>(slots); }
    std::string modeName(Mode m) { return m == Mode::Drive ? "driving" : "other"; }
    // The reference is stored even when it is empty; the result tells only whether it points at an
    // object.
    bool park(Ref<GameObject> car) {
        cars.push_back(car);
        return static_cast<bool>(car);
    }
    // The first tick happens when the routine is started, the second when it resumes after the
    // wait in the next frame.
    Routine countdown() {
        ++ticks;
        co_await nextFrame();
        ++ticks;
    }

  private:
    int capacity_ = 1;
};

// The registry knows members only by the names given here. A field is bound to the member's
// storage, a property to member functions and a computed value to lambdas that take the garage.
// Leaving out the setter makes an entry read-only, as with "label" and "full".
void Garage::describe(meta::TypeBuilder<Garage>& t) {
    t.field("open", &Garage::open)
        .field("slots", &Garage::slots)
        .field("price", &Garage::price)
        .field("owner", &Garage::owner)
        .field("mode", &Garage::mode)
        .field("size", &Garage::size)
        .field("spot", &Garage::spot)
        .field("paint", &Garage::paint)
        .field("door", &Garage::door)
        .field("target", &Garage::target)
        .field("codes", &Garage::codes)
        .field("levels", &Garage::levels)
        .field("cars", &Garage::cars)
        .field("modes", &Garage::modes)
        .field("names", &Garage::names)
        .field("corners", &Garage::corners)
        .field("colors", &Garage::colors)
        .field("targets", &Garage::targets)
        .field("spare", &Garage::spare)
        .field("wheels", &Garage::wheels)
        .property("capacity", &Garage::capacity, &Garage::setCapacity)
        .property("label", &Garage::label)
        .computed<int>(
            "doubleSlots", [](Garage& g) { return g.slots * 2; },
            [](Garage& g, int v) { g.slots = v / 2; })
        .computed<bool>("full", [](Garage& g) { return g.slots >= g.capacity(); })
        .op("OpenUp", &Garage::openUp)
        .op("SetOwner", &Garage::setOwner)
        .op("Add", &Garage::add)
        .op("Scaled", &Garage::scaled)
        .op("ModeName", &Garage::modeName)
        .op("Park", &Garage::park)
        .op("Countdown", &Garage::countdown);
}

// Inherits the garage's description.
class BigGarage : public Garage {
  public:
    static void describe(meta::TypeBuilder<BigGarage>& t) {
        // The base is taken in first and the own field added after it, so "floors" comes last in
        // allFields, which a test below relies on.
        t.base<Garage>().field("floors", &BigGarage::floors);
    }
    int floors = 3;
};

// A plain type reached through statics and its single instance (kept in the engine's singletons).
struct Bank {
    int coins = 0;
    int rate = 2;
    // The bank lives in the current engine's singletons, so it is made on first use, ends with
    // that engine and needs an engine to be running.
    static Bank& instance() { return Engine::current().singletons().get<Bank>(); }
    static int getRate() { return instance().rate; }
    static void setRate(int r) { instance().rate = r; }
    static int twice(int x) { return 2 * x; }
    static void reset() { instance().coins = 0; }
    // The rate is applied at the time of the deposit: 5 coins at rate 3 add 15, and a later change
    // of rate does not touch them.
    void deposit(int n) { coins += n * rate; }
    static void describe(meta::TypeBuilder<Bank>& t) {
        // The singleton entry gives callers the instance they need for "coins" and "Deposit".
        // "Rate", "Twice" and "Reset" are static and work with a null instance.
        t.singleton(&Bank::instance)
            .field("coins", &Bank::coins)
            .staticProperty("Rate", &Bank::getRate, &Bank::setRate)
            .staticOp("Twice", &Bank::twice)
            .staticOp("Reset", &Bank::reset)
            .op("Deposit", &Bank::deposit);
    }
};

class RegistryTest : public EngineFixture {
  protected:
    RegistryTest() {
        // Every type is registered before the garage is attached and before type is looked up, so
        // the tests start with a complete registry.
        registry.addEnum<Mode>("Mode",
                               {{"Walk", Mode::Walk}, {"Drive", Mode::Drive}, {"Fly", Mode::Fly}});
        registry.add<Wheel>("Wheel");
        registry.add<Target>("Target");
        registry.add<Garage>("Garage");
        registry.add<BigGarage>("BigGarage");
        registry.add<Bank>("Bank");
        garageObject = &spawn("Garage");
        garage = &attach<Garage>(*garageObject);
        type = registry.find("Garage");
    }
    // The cast to Component* has to come before the pointer turns into void*, since void* keeps no
    // type and the receiving side must turn it back into the same pointer type. A garage pointer
    // passed directly would rely on both having the same address.
    void* self() { return static_cast<Component*>(garage); }
    // A wrong name records a failure but is still dereferenced, so use this only for members that
    // exist.
    const meta::FieldInfo& field(const char* name) {
        const meta::FieldInfo* f = type->field(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // Goes through writeMember, which honours setters and read-only entries and puts the owner's
    // name in the error, as in "Garage.label is read-only".
    bool write(const char* name, const Value& v, std::string& error) {
        return meta::writeMember(*type, self(), field(name), v, error);
    }
    // Values are compared as text: strings appear in quotes, references as the object's path and
    // an empty reference as null.
    std::string read(const char* name) {
        Value v;
        std::string error;
        EXPECT_TRUE(meta::readMember(*type, self(), field(name), v, error)) << error;
        return meta::toString(v);
    }
    meta::CallResult call(const char* op, std::vector<Value> args) {
        const meta::OpInfo* o = type->op(op);
        EXPECT_NE(o, nullptr) << op;
        // An unknown operation becomes a failed result here, so the caller's check on ok reports
        // it instead of a null dereference.
        return o ? o->call(self(), args) : meta::CallResult::failure("no op");
    }

    GameObject* garageObject = nullptr;
    Garage* garage = nullptr;
    const meta::TypeInfo* type = nullptr;
};

TEST_F(RegistryTest, FieldsOfEveryKindAreWrittenAndReadByName) {
    GameObject& door = spawn("Door");
    GameObject& holder = spawn("Holder");
    Target& target = attach<Target>(holder);
    // The rows run in order on the same garage, so a later row for a field overwrites an earlier
    // one, and the checks after the loop see the last value written.
    struct Case {
        const char* field;
        Value value;
        const char* reads;
    };
    // Several rows give a value of another kind that still fits: 6.0 becomes the whole number 6, 7
    // becomes Fly, a 2D vector gets z = 0, a 4D vector becomes a colour and a null value clears a
    // reference. The same conversions apply to the items of a list.
    const Case cases[] = {
        {"open", true, "true"},
        {"slots", 4, "4"},
        {"slots", 6.0, "6"}, // a whole float is a whole number
        {"price", 2.5, "2.5"},
        {"price", 3, "3"},
        {"owner", "Ann", "\"Ann\""},
        {"mode", "Drive", "Drive"},
        {"mode", 7, "Fly"},
        {"size", Vec2(1.f, 2.f), "(1, 2)"},
        {"spot", Vec3(1.f, 2.f, 3.f), "(1, 2, 3)"},
        {"spot", Vec2(1.f, 2.f), "(1, 2, 0)"},
        {"paint", Color{1.f, 0.f, 0.f, 1.f}, "RGBA(1, 0, 0, 1)"},
        {"paint", Vec4(0.f, 1.f, 0.f, 0.5f), "RGBA(0, 1, 0, 0.5)"},
        {"door", Ref<GameObject>(door), "/Door"},
        {"door", Value(), "null"},
        {"target", Ref<GameObject>(holder),
         "/Holder:Target"}, // an object: its component of the type
        {"target", Ref<Component>(target), "/Holder:Target"},
        {"codes", Value::List{1, 2, 3}, "[1, 2, 3]"},
        {"codes", Value::List{}, "[]"},
        {"levels", Value::List{0.5, 1, 2}, "[0.5, 1, 2]"},
        {"cars", Value::List{Ref<GameObject>(door), Ref<GameObject>(holder)}, "[/Door, /Holder]"},
        {"modes", Value::List{"Walk", 5}, "[Walk, Drive]"},
        {"names", Value::List{"a", "b"}, "[\"a\", \"b\"]"},
        {"corners", Value::List{Vec3(1.f, 0.f, 0.f), Vec2(2.f, 3.f)}, "[(1, 0, 0), (2, 3, 0)]"},
        {"colors", Value::List{Color{0.f, 0.f, 1.f, 1.f}}, "[RGBA(0, 0, 1, 1)]"},
        {"targets", Value::List{Ref<GameObject>(holder), Value()}, "[/Holder:Target, null]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " = " << meta::toString(c.value));
        std::string error;
        ASSERT_TRUE(write(c.field, c.value, error)) << error;
        EXPECT_EQ(read(c.field), c.reads);
    }
    // The text shows only a path, so this confirms that the reference found through the holder
    // object is the very component attached to it.
    EXPECT_EQ(garage->target.get(), &target);
    EXPECT_EQ(garage->levels[0], 0.5f);
    EXPECT_EQ(garage->mode, Mode::Fly);
}

TEST_F(RegistryTest, AValueThatDoesNotFitAFieldFailsWithAReason) {
    GameObject& door = spawn("Door");
    // A component of the wrong type, for the row that offers a component reference that "target"
    // cannot take.
    Probe& probe = attach<Probe>(spawn("Other"));
    struct Case {
        const char* field;
        Value value;
        const char* error;
    };
    // Conversion has limits: 1 is not taken for true, 2.5 is not rounded, and a number must match
    // a value of the enum. List errors count items from zero, so the "x" in {1, "x"} is item 1.
    const Case cases[] = {
        {"open", 1, "expected true or false, got int 1"},
        {"slots", 2.5, "expected a whole number, got float 2.5"},
        {"owner", 3, "expected text, got int 3"},
        {"mode", "Swim", "\"Swim\" is not a value of Mode"},
        {"mode", 3, "3 is not a value of Mode"},
        {"spot", true, "expected a 3D vector, got bool true"},
        {"door", 4, "expected an object reference, got int 4"},
        {"levels", Value::List{1, 2}, "expected 3 items, got 2"},
        {"codes", Value::List{1, "x"}, "item 1: expected a whole number, got text \"x\""},
        {"codes", 5, "expected a list, got int"},
        {"target", Ref<GameObject>(door),
         "object /Door has no component of the referenced type (wants a Target)"},
        {"target", Ref<Component>(probe),
         "expected a component of the referenced type, got component reference /Other:Probe (wants "
         "a Target)"},
        {"spare", 1, "a record cannot be set from a value"},
        {"label", "x", "Garage.label is read-only"},
        {"full", true, "Garage.full is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string error;
        EXPECT_FALSE(write(c.field, c.value, error));
        EXPECT_EQ(error, c.error);
    }
    // Both fields still hold their initial values, so the refused writes changed nothing.
    EXPECT_EQ(garage->slots, 0);
    EXPECT_EQ(garage->mode, Mode::Walk);
}

TEST_F(RegistryTest, NestedRecordsAndListsOfThemAreReachedThroughTheirOwnType) {
    const meta::TypeInfo* wheel = registry.find("Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->kind(), meta::Kind::Record);
    // The field points at the same type object that find returns, so types can be compared by
    // pointer.
    EXPECT_EQ(field("spare").type, wheel);

    std::string error;
    // The address is built in two stages: from the garage to its spare wheel, then from that wheel
    // to its radius. Each stage uses the field description of the type that holds the member.
    void* spare = field("spare").address(self());
    const meta::FieldInfo* radius = wheel->field("radius");
    // writeAt works on a type and a bare address, so it can reach places such as list items that
    // are not named members of an object.
    ASSERT_TRUE(meta::writeAt(*radius->type, radius->address(spare), Value(0.5), error)) << error;
    EXPECT_FLOAT_EQ(garage->spare.radius, 0.5f);

    const meta::TypeInfo& list = *field("wheels").type;
    ASSERT_EQ(list.kind(), meta::Kind::List);
    EXPECT_EQ(list.element(), wheel);
    // This is the address of the vector itself, not of its first item; resize and at both expect
    // that.
    void* wheels = field("wheels").address(self());
    // The list must be resized before an item's address is taken: index 1 does not exist until
    // then, and growing a vector may move its items.
    list.resize(wheels, 2);
    const meta::FieldInfo* name = wheel->field("name");
    ASSERT_TRUE(
        meta::writeAt(*name->type, name->address(list.at(wheels, 1)), Value("back"), error));
    ASSERT_EQ(garage->wheels.size(), 2u);
    EXPECT_EQ(garage->wheels[1].name, "back");
    EXPECT_EQ(wheel->allFields().size(), 2u);
}

TEST_F(RegistryTest, PropertiesAndComputedValuesGoThroughTheirFunctions) {
    std::string error;
    // The write reports success although -5 is stored as 0, because the registry hands the value
    // to the setter and does not judge the outcome.
    ASSERT_TRUE(write("capacity", -5, error)) << error;
    EXPECT_EQ(garage->capacity(), 0) << "the setter's own rule applies";
    ASSERT_TRUE(write("capacity", 3, error));
    EXPECT_EQ(read("capacity"), "3");
    // The member is changed directly, and the computed values follow because they are worked out
    // on each read: 2 * 2 = 4, and 2 of 3 slots is not full.
    garage->slots = 2;
    EXPECT_EQ(read("label"), "\"G2\"");
    EXPECT_EQ(read("doubleSlots"), "4");
    EXPECT_EQ(read("full"), "false");
    // Writing 6 stores 6 / 2 = 3 slots, which reaches the capacity of 3, so "full" turns true.
    ASSERT_TRUE(write("doubleSlots", 6, error));
    EXPECT_EQ(garage->slots, 3);
    EXPECT_EQ(read("full"), "true");
    EXPECT_TRUE(field("label").readOnly);
}

TEST_F(RegistryTest, OperationsTakeZeroToTwoArgumentsAndReturnTheirResult) {
    // "Scaled" multiplies by the slots, so 0.5 gives 2.
    garage->slots = 4;
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* result;
    };
    // An operation without a result gives a null value, printed as "null". "Park" with an empty
    // reference is still a successful call: the false is its return value, not a failure.
    const Case cases[] = {
        {"OpenUp", {}, "null"},
        {"SetOwner", {"Bo"}, "null"},
        {"Add", {2, 3}, "5"},
        {"Scaled", {0.5}, "2"},
        {"ModeName", {"Drive"}, "\"driving\""},
        {"ModeName", {0}, "\"other\""},
        {"Park", {Value()}, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const meta::CallResult r = call(c.op, c.args);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(meta::toString(r.value), c.result);
    }
    EXPECT_TRUE(garage->open);
    EXPECT_EQ(garage->owner, "Bo");
    // Only the declared arguments are counted; the object the operation runs on is passed
    // separately.
    EXPECT_EQ(type->op("Add")->params.size(), 2u);
    EXPECT_EQ(type->op("Add")->result->kind(), meta::Kind::Int);
    EXPECT_EQ(type->op("OpenUp")->result->kind(), meta::Kind::Void);
}

TEST_F(RegistryTest, ABadCallIsAFailedResultNotACrash) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* error;
    };
    // A wrong number of arguments and an argument that cannot be converted both fail, and the
    // error starts with the operation's name. In {1, "x"} the first argument fits, but the second
    // stops the whole call.
    const Case cases[] = {
        {"Add", {1}, "Add takes 2 argument(s), got 1"},
        {"OpenUp", {1}, "OpenUp takes 0 argument(s), got 1"},
        {"Add", {1, "x"}, "Add: expected a whole number, got text \"x\""},
        {"ModeName", {"Swim"}, "ModeName: \"Swim\" is not a value of Mode"},
        {"Park", {3}, "Park: expected an object reference, got int 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const meta::CallResult r = call(c.op, c.args);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_TRUE(garage->cars.empty()) << "a call whose arguments fail does not happen";
    // An unknown name gives a null lookup rather than a failed result, so callers have to test it
    // before calling.
    EXPECT_EQ(type->op("Nope"), nullptr);
}

TEST_F(RegistryTest, ARoutineOperationIsStartedOnItsComponent) {
    ASSERT_EQ(type->op("Countdown")->result->kind(), meta::Kind::Routine);
    // Calling an operation that returns a routine also starts it on the component, so no separate
    // startRoutine is needed.
    const meta::CallResult r = call("Countdown", {});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(garage->ticks, 1) << "it runs at once up to its first wait";
    frames(1);
    EXPECT_EQ(garage->ticks, 2);
    // Starting by name begins a new run of the routine, which takes its first tick at once: 2
    // becomes 3.
    EXPECT_TRUE(garage->startRoutine("Countdown"));
    EXPECT_EQ(garage->ticks, 3);
}

TEST_F(RegistryTest, StaticsAndTheSingletonOfAPlainType) {
    const meta::TypeInfo* bank = registry.find("Bank");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->kind(), meta::Kind::Plain);
    ASSERT_TRUE(bank->hasSingleton());
    // The registry must hand out the same object that the code reaches through instance(), or
    // changes made by name would be lost on it.
    EXPECT_EQ(bank->singleton(), &Bank::instance());

    std::string error;
    const meta::FieldInfo* rate = bank->field("Rate");
    ASSERT_TRUE(rate->isStatic);
    // This rate stays in force for the deposit further down, where 5 * 3 = 15 coins are expected;
    // the default rate of 2 would give 10.
    ASSERT_TRUE(meta::writeMember(*bank, nullptr, *rate, Value(3), error)) << error;
    EXPECT_EQ(Bank::instance().rate, 3);

    const meta::CallResult twice = bank->op("Twice")->call(nullptr, std::vector<Value>{Value(21)});
    ASSERT_TRUE(twice.ok);
    EXPECT_EQ(meta::toString(twice.value), "42");
    EXPECT_TRUE(bank->op("Twice")->isStatic);

    // "Deposit" and "coins" belong to the object, so they need its address, unlike the static
    // calls around them.
    void* instance = bank->singleton();
    ASSERT_TRUE(bank->op("Deposit")->call(instance, std::vector<Value>{Value(5)}).ok);
    Value coins;
    ASSERT_TRUE(meta::readMember(*bank, instance, *bank->field("coins"), coins, error));
    EXPECT_EQ(meta::toString(coins), "15");
    // Only the coins are set to zero; the bank object itself stays, so its address does not
    // change.
    ASSERT_TRUE(bank->op("Reset")->call(nullptr, {}).ok);
    EXPECT_EQ(Bank::instance().coins, 0);
}

TEST_F(RegistryTest, AComponentKnowsItsRegisteredTypeAndInheritsItsBasesDescription) {
    EXPECT_EQ(garage->type(), type);
    EXPECT_EQ(type->kind(), meta::Kind::Component);
    EXPECT_TRUE(type->isInstance(*garage));

    const meta::TypeInfo* big = registry.find("BigGarage");
    ASSERT_NE(big, nullptr);
    // The relation runs one way: a BigGarage is a Garage, but not the reverse.
    EXPECT_TRUE(big->isA(*type));
    EXPECT_FALSE(type->isA(*big));
    EXPECT_NE(big->op("Add"), nullptr) << "operations of the base";
    EXPECT_NE(big->field("slots"), nullptr);
    // The inherited fields come first and the one added field last, so the count is the base's
    // plus one.
    ASSERT_EQ(big->allFields().size(), type->allFields().size() + 1);
    EXPECT_EQ(big->allFields().back()->name, "floors");

    // Made from its description: hooks run, and it sits on the lists its type overrides.
    Component* made = spawn("Made").addComponent(*registry.find("Probe"));
    ASSERT_NE(made, nullptr);
    // The newest entry is the enable hook, so the hooks have already run when addComponent
    // returns.
    EXPECT_EQ(rec().entries().back(), (Entry{"Made", "enable"}));
    // The mask has a bit for each hook that the type overrides, so Probe has the update bit and
    // QuietProbe does not.
    EXPECT_TRUE(registry.find("Probe")->hookMask() & hooks::kUpdate);
    EXPECT_FALSE(registry.find("QuietProbe")->hookMask() & hooks::kUpdate);

    // Never registered: it can still be attached, but it has no type, and the log names it plainly
    // as "Component".
    struct Stray : Component {};
    Stray& stray = attach<Stray>(spawn("Stray"));
    EXPECT_EQ(stray.type(), nullptr);
    // A name that cannot be found is logged and the call returns, so an unregistered component
    // does not stop the game.
    stray.invoke("Anything", 0.f);
    EXPECT_TRUE(logged("invoke: /Stray:Component has no operation \"Anything\" without arguments"));
}

TEST(RegistryOnItsOwn, ATypeUsedButNeverRegisteredIsReported) {
    struct Unknown {
        int x = 0;
    };
    struct UsesUnknown {
        Unknown thing;
        std::vector<Unknown> things;
    };
    // A registry of its own, without the fixture, so the list of undefined types holds only what
    // this test causes.
    meta::Registry r;
    r.add<UsesUnknown>("UsesUnknown", [](meta::TypeBuilder<UsesUnknown>& t) {
        t.field("thing", &UsesUnknown::thing).field("things", &UsesUnknown::things);
    });
    // Unknown is used twice, directly and as the item of a vector, but counts as one undefined
    // type.
    EXPECT_EQ(r.undefinedTypes().size(), 1u);
    r.add<Unknown>("Unknown", [](meta::TypeBuilder<Unknown>& t) { t.field("x", &Unknown::x); });
    EXPECT_TRUE(r.undefinedTypes().empty());
    // The field was described before Unknown was registered, yet it points at the finished type.
    // The order of registration therefore does not matter for types used by fields.
    EXPECT_EQ(r.find("UsesUnknown")->field("thing")->type, r.find("Unknown"));
    EXPECT_EQ(r.find("Nope"), nullptr);
}

} // namespace
} // namespace engine::test
