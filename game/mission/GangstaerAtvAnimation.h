#pragma once
// A gangster riding an all-terrain vehicle: each inverse-kinematics pass pins his hands and
// feet to the handlebars and footrests. With `ikActive` off only the right hand is let go.

#include "engine/EngineFwd.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

struct IKPoint {
    engine::Ref<engine::GameObject> rightHand, leftHand, rightFoot, leftFoot;

    static void describe(engine::meta::TypeBuilder<IKPoint>& t);
};

class GangstaerAtvAnimation : public engine::Component {
  public:
    bool ikActive = false;
    engine::Ref<engine::anim::Animator> animator;
    IKPoint IKPoints;

    void start() override;
    void onAnimatorIK(int layer) override;

    static void describe(engine::meta::TypeBuilder<GangstaerAtvAnimation>& t);
};

} // namespace game
