#pragma once
// The simple consent dialog: the privacy-policy and terms links, and two answers that only
// close it (neither is stored nor passed on).

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace game {

class ConsentHandler : public engine::Component {
  public:
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    engine::Ref<engine::GameObject> dilog; // the first child of this object, found at start

    void openPrivacyPolicy();
    void openTermPolicy();
    void Yes();
    void No();

    void start() override;

    static void describe(engine::meta::TypeBuilder<ConsentHandler>& t);
};

} // namespace game
