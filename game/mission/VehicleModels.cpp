/*
 * Shows the bike or car model whose number is held in GameManager. Both selectors pass their list
 * and their number to showChosen() each time they are enabled, so a choice changed while one is
 * enabled shows only at its next enabling.
 */
#include "game/mission/VehicleModels.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

// Shows model number `chosen` (1-based); a choice outside the list (0: none made) shows none.
void showChosen(const std::vector<engine::Ref<engine::GameObject>>& models, int chosen) {
    // Number 2 shows models[1]. Testing for less than 1 first keeps a negative number from being
    // cast to a huge unsigned one.
    if (chosen < 1 || static_cast<std::size_t>(chosen) > models.size())
        return;
    if (engine::GameObject* model = models[static_cast<std::size_t>(chosen - 1)].get())
        model->setActive(true);
}

} // namespace

void BikeManager::onEnable() {
    showChosen(bikes, GameManager::Instance().CurrentBike);
}

void BikeManager::describe(engine::meta::TypeBuilder<BikeManager>& t) {
    t.field("bikes", &BikeManager::bikes)
        .help("the bike models, item i is bike number i + 1; the chosen one shows");
}

void CarManager::onEnable() {
    showChosen(cars, GameManager::Instance().CurrentCar);
}

void CarManager::describe(engine::meta::TypeBuilder<CarManager>& t) {
    t.field("cars", &CarManager::cars)
        .help("the car models, item i is car number i + 1; the chosen one shows");
}

} // namespace game
