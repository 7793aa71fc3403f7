#pragma once
// An engine with the interface widgets registered, a component whose operations bindings can
// reach, and shortcuts to build a small interface by hand.

#include "engine/scene/Event.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace engine::test {

// Counts clicks and keeps what value-changed bindings pass it.
class ClickTarget : public Component {
  public:
    static void describe(meta::TypeBuilder<ClickTarget>& t);

    void bump() { ++clicks; }
    void take(float v) { values.push_back(v); }
    void say(std::string word) { words.push_back(std::move(word)); }

    int clicks = 0;
    std::vector<float> values;
    std::vector<std::string> words;
};

class UiFixture : public EngineFixture {
  protected:
    UiFixture();

    // A binding to one of ClickTarget's operations.
    EventBinding bind(ClickTarget& target, std::string_view op);
    const meta::TypeInfo& typeNamed(std::string_view name) const;
    // Writes and reads a registered member, as scene files and scenario `set` do.
    void write(Component& c, std::string_view member, const meta::Value& v);
    meta::Value read(Component& c, std::string_view member) const;
};

} // namespace engine::test
