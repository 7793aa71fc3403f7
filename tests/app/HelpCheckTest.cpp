// `pursuit check`'s registry part: a field or operation registered without its help line is
// named, once, under the type that registered it.
#include "app/HelpCheck.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Lamp : public engine::Component {
  public:
    float brightness = 1.f;
    bool lit = false;
    void Switch() { lit = !lit; }
    void Dim() { brightness /= 2.f; }
    static void describe(engine::meta::TypeBuilder<Lamp>& t) {
        t.field("brightness", &Lamp::brightness)
            .help("how bright, 0 (off) to 1 (full)")
            .field("lit", &Lamp::lit)
            .op("Switch", &Lamp::Switch)
            .help("turns it on or off")
            .op("Dim", &Lamp::Dim);
    }
};

// Inherits the lamp's members: its own undocumented field is told, the inherited ones not again.
class StreetLamp : public Lamp {
  public:
    int post = 0;
    static void describe(engine::meta::TypeBuilder<StreetLamp>& t) {
        t.base<Lamp>().field("post", &StreetLamp::post);
    }
};

struct Documented {
    int count = 0;
    static void describe(engine::meta::TypeBuilder<Documented>& t) {
        t.field("count", &Documented::count).help("how many");
    }
};

TEST(HelpCheck, NamesEachMemberWithoutHelpOnceUnderItsOwnType) {
    engine::meta::Registry registry;
    registry.add<Lamp>("Lamp");
    registry.add<StreetLamp>("StreetLamp");
    registry.add<Documented>("Documented");
    EXPECT_EQ(app::checkHelp(registry),
              (std::vector<std::string>{"Lamp.lit: no help", "Lamp.Dim(): no help",
                                        "StreetLamp.post: no help"}));
}

} // namespace
