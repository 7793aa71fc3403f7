/*
 * Fills the type registry with two tables that pair a text name with an enumerator, one for easing
 * curves and one for loop types, so that a name found in data can be turned into the value the
 * tween code uses. It is a single function that keeps no state of its own; whatever reads such
 * fields by name needs it to have run first.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

void registerTypes(meta::Registry& r) {
    // Each string is spelled exactly like its enumerator, and it is the string that data refers
    // to: changing one breaks scenes that use the old spelling, while renaming an enumerator does
    // not. The list is written by hand, so a curve added to Ease can't be named until it has a row
    // here.
    r.addEnum<Ease>("Ease", {
                                {"Linear", Ease::Linear},
                                {"InSine", Ease::InSine},
                                {"OutSine", Ease::OutSine},
                                {"InOutSine", Ease::InOutSine},
                                {"InQuad", Ease::InQuad},
                                {"OutQuad", Ease::OutQuad},
                                {"InOutQuad", Ease::InOutQuad},
                                {"InCubic", Ease::InCubic},
                                {"OutCubic", Ease::OutCubic},
                                {"InOutCubic", Ease::InOutCubic},
                                {"InQuart", Ease::InQuart},
                                {"OutQuart", Ease::OutQuart},
                                {"InOutQuart", Ease::InOutQuart},
                                {"InQuint", Ease::InQuint},
                                {"OutQuint", Ease::OutQuint},
                                {"InOutQuint", Ease::InOutQuint},
                                {"InExpo", Ease::InExpo},
                                {"OutExpo", Ease::OutExpo},
                                {"InOutExpo", Ease::InOutExpo},
                                {"InCirc", Ease::InCirc},
                                {"OutCirc", Ease::OutCirc},
                                {"InOutCirc", Ease::InOutCirc},
                                {"InElastic", Ease::InElastic},
                                {"OutElastic", Ease::OutElastic},
                                {"InOutElastic", Ease::InOutElastic},
                                {"InBack", Ease::InBack},
                                {"OutBack", Ease::OutBack},
                                {"InOutBack", Ease::InOutBack},
                                {"InBounce", Ease::InBounce},
                                {"OutBounce", Ease::OutBounce},
                                {"InOutBounce", Ease::InOutBounce},
                            });
    // Yoyo and Incremental have bits of their own in a tween record's flags (kYoyo, kIncremental);
    // Restart has none there.
    r.addEnum<LoopType>("LoopType", {
                                        {"Restart", LoopType::Restart},
                                        {"Yoyo", LoopType::Yoyo},
                                        {"Incremental", LoopType::Incremental},
                                    });
}

} // namespace engine::tween
