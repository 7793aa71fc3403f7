/*
 * Gives the presentation types their names in the type registry, in one function that takes the
 * registry from its caller. Types and enum values are named here, while the names of fields and
 * operations stand in the describe function of the type concerned.
 */
#include "game/presentation/PresentationTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "game/presentation/AxisTweens.h"
#include "game/presentation/CarouselTweener.h"
#include "game/presentation/CoinAnimationManager.h"
#include "game/presentation/CurrencyTweener.h"
#include "game/presentation/CutsceneTweener.h"
#include "game/presentation/DailyBonus.h"
#include "game/presentation/DailyBonusRecords.h"
#include "game/presentation/PathTweener.h"
#include "game/presentation/RateUsHandler.h"
#include "game/presentation/SpriteAnimationManager.h"
#include "game/presentation/TimeManagement.h"
#include "game/presentation/TweenManager.h"
#include "game/presentation/TweenManager3D.h"
#include "game/presentation/Vibrator.h"

namespace game {

void registerPresentationTypes(engine::meta::Registry& r) {
    r.add<TweenManager>("TweenManager");
    r.add<TweenManager3D>("TweenManager3D");
    r.add<AxisTween>("AxisTween");
    r.add<btnShine>("btnShine");
    r.add<ScaleTween>("ScaleTween");
    r.add<Vibrator>("Vibrator");
    // Enum values are listed by hand, so a new enumerator has no registered name until it is added
    // here.
    r.addEnum<Position>(
        "Position",
        {{"Left", Position::Left}, {"Middle", Position::Middle}, {"Right", Position::Right}});
    r.add<CarouselTweener>("CarouselTweener");
    r.add<CoinAnimationManager>("CoinAnimationManager");
    r.add<CurrencyTweener>("CurrencyTweener");
    r.add<SpriteAnimationManager>("SpriteAnimationManager");
    // This is a plain record, not a component; it is registered because CutsceneTweener has a
    // field holding a list of them.
    r.add<TransitionTween>("TransitionTween");
    r.add<CutsceneTweener>("CutsceneTweener");
    r.add<PathTweener>("PathTweener");
    // The enum comes before Bonus, which has a field of this type, and Bonus comes before
    // DailyBonus, which holds the list of days.
    r.addEnum<BonusType>("BonusType",
                         {{"Coins", BonusType::Coins}, {"WeaponUnlock", BonusType::WeaponUnlock}});
    r.add<Bonus>("Bonus");
    r.add<Constants>("Constants");
    r.add<TimeManagement>("TimeManagement");
    r.add<RateUsHandler>("RateUsHandler");
    r.add<DailyBonus>("DailyBonus");
}

} // namespace game
