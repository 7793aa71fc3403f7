/*
 * Enters the interface enums and widget types in the registry under fixed names, which is how data
 * refers to them. Each add relies on the describe function of the type it names, so a new widget
 * needs both a describe and a line here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void registerTypes(meta::Registry& r) {
    // Each enumerator is paired with its text form by hand, so a value added to the enum must be
    // added here too.
    r.addEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                         {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                         {"WorldSpace", RenderMode::WorldSpace}});
    r.addEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple},
                                       {"Sliced", ImageType::Sliced},
                                       {"Tiled", ImageType::Tiled},
                                       {"Filled", ImageType::Filled}});
    r.add<Canvas>("Canvas");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<Text>("Text");
    // The element type is entered ahead of SpriteTable, whose sprites field is a vector of it.
    r.add<SpriteSize>("SpriteSize");
    r.add<SpriteTable>("SpriteTable");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<Panel>("Panel");
    r.add<Slider>("Slider");
    r.add<ScrollRect>("ScrollRect");
}

} // namespace engine::ui
