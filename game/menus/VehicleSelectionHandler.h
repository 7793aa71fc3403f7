#pragma once
// The car and bike selection screens' common part: every opening starts at item 1, prices are
// written with group separators into the text child of the price image, and dragging the
// pointer turns the preview (the main camera's parent) while the interface fades out.

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/menus/SelectionHandler.h"

namespace game {

class VehicleSelectionHandler : public SelectionHandler {
  public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Image> price; // its child text shows the price

    void start() override;
    void update() override;

    // "n0": group separators, no decimals (1,500).
    static std::string groupedNumber(int value);

    static constexpr float cameraRotateSpeed = 1.5f; // drag-to-turn gain
    static constexpr float dragLimit = 2.f;
    static constexpr float heldFieldOfView = 50.f;
    static constexpr float idleFieldOfView = 60.f;
    static constexpr float fadeAfter = 0.5f; // seconds held before the interface fades out
    static constexpr float fadeTime = 0.5f;

    float turnRate() const { return x; }

  protected:
    void showPrice(int value) override;
    void showPriceLabel(bool shown) override;
    template <class T>
    static void describeVehicle(engine::meta::TypeBuilder<T>& t, const char* leftName,
                                const char* rightName);

  private:
    void fadeInterface(float alpha);

    float x = 0.f; // preview turn, degrees per frame
    float timeSpent = 0.f;
    bool isUIFadeSet = false;
};

template <class T>
void VehicleSelectionHandler::describeVehicle(engine::meta::TypeBuilder<T>& t, const char* leftName,
                                              const char* rightName) {
    describeSelection(t, "guns", "vehcileNumber", leftName, rightName);
    t.field("canvasGroup", &VehicleSelectionHandler::canvasGroup)
        .help("the preview's interface, faded out while the model is dragged round")
        .field("price", &VehicleSelectionHandler::price)
        .help("the price label: an image whose child text shows the price")
        .property("x", &VehicleSelectionHandler::turnRate)
        .help("the preview's turn, degrees a frame, from dragging");
}

} // namespace game
