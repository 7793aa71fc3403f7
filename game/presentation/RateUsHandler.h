#pragma once
// The rate-us dialog of a screen: it counts the screen's visits in this run and shows itself
// on the 3rd visit while the player has not answered or chose later, the 6th after a no and
// the 10th after a rating, counting again from each showing. Four or five stars open the
// store page; fewer open the feedback e-mail.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/state/PrefKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class RateUsHandler : public engine::Component {
  public:
    static constexpr std::string_view PREF_RATING_RESPONSE = keys::RatingResponse;
    static constexpr std::string_view PREF_NO_OF_TIMES_PLAYED = keys::NoOfTimesPlayed;
    static constexpr int RATING_RESPONSE_RATEUS = 1;
    static constexpr int RATING_RESPONSE_LATER = 2;
    static constexpr int RATING_RESPONSE_NO = 3;
    static constexpr int kGoodRating = 4; // stars from which the store page opens

    engine::Ref<engine::GameObject> RateUsDilog;
    std::vector<engine::Ref<engine::GameObject>> stars; // the filled-star images, first first
    int starsCount = 0;

    void start() override;
    void HideDilaog();
    void showDilaog();
    void StarsButton(int index);
    void eventHandler(std::string btnTag);
    void SendMail();

    static void describe(engine::meta::TypeBuilder<RateUsHandler>& t);

  private:
    static bool showsAt(int visits, int response);
};

} // namespace game
