#pragma once
// A level played as waves of enemy vehicles: the first wave is switched on at start; each
// time the run's wave counter (GameManager.CarObjectives, lowered by every helicopter shot
// down) reaches 0 an instruction shows, the next wave comes on and the cleared one is removed
// 5 s later; clearing the last wave wins. Escorting a bus, it also holds the bus frozen until
// play starts and releases it at every wave change.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"

#include <cstdint>
#include <vector>

namespace game {

// One wave: its vehicles (inactive until their turn) and the destructions that clear it.
struct carsset {
    engine::Ref<engine::GameObject> car;
    std::int32_t carobjectives = 0;

    static void describe(engine::meta::TypeBuilder<carsset>& t);
};

class LevelsScript : public engine::Component {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::int32_t carno = 0; // the next wave to switch on
    bool isBusLevel = false;
    bool isparkingLevel = false; // no wave at start
    std::vector<carsset> cars;
    ObjectRef CarLevelInstruction; // with a text element below it
    ObjectRef BusLevelInstruction;
    ObjectRef Bus;
    bool istart = false;
    bool iswin = false;

    void start() override;
    void update() override;

    void inIt();
    engine::Routine wait();
    engine::Routine inActvieCar(int num);

    static void describe(engine::meta::TypeBuilder<LevelsScript>& t);

  private:
    void switchOnNextWave();
    void showInstruction();
};

} // namespace game
