#pragma once
// The start-up consent question: asked once, whether the player agrees to the use of data for
// advertising. The answer starts the ad SDK, shows the loading overlay and the first banner;
// every later start starts the SDK with the stored answer without asking.
//
// "ConsentAccepted" = 1 records that the question was answered, "ConsentGiven" the answer
// (1 yes, 0 no; absent reads as no), so a declined consent stays declined on later starts.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kits/ads/SdkEvent.h"

#include <string>

namespace game {

class ConsentScript : public engine::Component {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::string TermConditionsLink;
    ObjectRef dilog;   // the first child of this object, found at start
    ObjectRef loading; // the loading overlay, off until the SDK is started

    void Yes();
    void No();
    void InitilizedSDKs(bool consent);
    void OnAdsInitialized();
    void openPrivacyPolicy();
    void openTermPolicy();

    void start() override;
    void onDisable() override;

    static void describe(engine::meta::TypeBuilder<ConsentScript>& t);

    static constexpr int firstBannerPlacement = 0;
    static constexpr int rewardedPlacement = 4;

  private:
    void answer(bool consent);

    kits::ads::EventToken initialized_;
};

} // namespace game
