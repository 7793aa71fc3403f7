/*
 * Counts screen starts, decides from the count and the last answer whether to open the rating
 * dialog, and handles its buttons. The count and the answer are in the preference store, while the
 * chosen stars are held in starsCount until an answer arrives. StarsButton thus has to run before
 * a "yes" for the rating to count.
 */
#include "game/presentation/RateUsHandler.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/ads/AdsUtility.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameManager.h"
#include "kits/ads/AdSdk.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kVisitsAfterRating = 10;
constexpr int kVisitsAfterLater = 3;
constexpr int kVisitsAfterNo = 6;

engine::Prefs& prefs() {
    return engine::runPrefs();
}

void click() {
    if (SoundManager* s = SoundManager::Instance().get())
        s->PlayClickSound();
}

} // namespace

// Exact matches are enough because the count rises by one per start and returns to 0 at each
// showing. After a "no" given on visit 3, the dialog comes back on the sixth start from there.
bool RateUsHandler::showsAt(int visits, int response) {
    return (visits == kVisitsAfterRating && response == RATING_RESPONSE_RATEUS) ||
           (visits == kVisitsAfterLater && response == RATING_RESPONSE_LATER) ||
           (visits == kVisitsAfterNo && response == RATING_RESPONSE_NO);
}

void RateUsHandler::start() {
    // Hidden first, so a dialog left active in the scene does not appear on a visit that should
    // not show it.
    HideDilaog();
    GameManager& game = GameManager::Instance();
    // The count is stored and would carry over from an earlier run; the first start in this run
    // clears it.
    if (!game.IsGameStart) {
        game.IsGameStart = true;
        prefs().setInt(PREF_NO_OF_TIMES_PLAYED, 0);
    }
    const int visits = prefs().getInt(PREF_NO_OF_TIMES_PLAYED, 0) + 1;
    prefs().setInt(PREF_NO_OF_TIMES_PLAYED, visits);
    const int response = prefs().getInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
    if (showsAt(visits, response)) {
        showDilaog();
        prefs().setInt(PREF_NO_OF_TIMES_PLAYED, 0);
    }
}

void RateUsHandler::HideDilaog() {
    engine::setActive(RateUsDilog, false);
}

void RateUsHandler::showDilaog() {
    engine::setActive(RateUsDilog, true);
}

// A star number beyond the images shows them all; below 1, none.
void RateUsHandler::StarsButton(int index) {
    click();
    for (const engine::Ref<engine::GameObject>& star : stars)
        engine::setActive(star, false);
    const int shown = std::clamp(index, 0, static_cast<int>(stars.size()));
    for (int i = 0; i < shown; ++i)
        engine::setActive(stars[static_cast<std::size_t>(i)], true);
    // Keeps the number as pressed, not the clamped one, so the rating does not depend on how many
    // images are set.
    starsCount = index;
}

void RateUsHandler::eventHandler(std::string btnTag) {
    if (btnTag == "no") {
        prefs().setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_NO);
    } else if (btnTag == "yes") {
        // A low rating opens the mail and leaves the stored answer as it was, so the dialog keeps
        // its earlier schedule. With no star pressed the count is 0 and takes this path too.
        if (starsCount < kGoodRating) {
            SendMail();
        } else {
            prefs().setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_RATEUS);
            AdsUtility::openRateApp();
        }
    } else if (btnTag == "later") {
        prefs().setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
    } else {
        // An unknown tag leaves the dialog open and stores nothing.
        return;
    }
    HideDilaog();
}

void RateUsHandler::SendMail() {
    AdsUtility::sendFeedbackEmail(kits::ads::AdSdk::Instance().supportEmail());
}

void RateUsHandler::describe(engine::meta::TypeBuilder<RateUsHandler>& t) {
    t.field("RateUsDilog", &RateUsHandler::RateUsDilog)
        .help("the rate-us dialog")
        .field("stars", &RateUsHandler::stars)
        .help("the filled-star images, first first")
        .field("starsCount", &RateUsHandler::starsCount)
        .help("the stars the player gave, 1 to 5")
        .op("HideDilaog", &RateUsHandler::HideDilaog)
        .help("hides the dialog")
        .op("showDilaog", &RateUsHandler::showDilaog)
        .help("shows the dialog")
        .op("StarsButton", &RateUsHandler::StarsButton)
        .help("a star button: fills the stars up to the one given")
        .op("eventHandler", &RateUsHandler::eventHandler)
        .help("an answer button (\"yes\", \"no\", \"later\"): records it; yes opens the store page "
              "or the feedback mail by the stars")
        .op("SendMail", &RateUsHandler::SendMail)
        .help("opens the feedback e-mail to the support address");
}

} // namespace game
