#pragma once
// What the level controller's files (start-up, player modes, outcome, flow, ad pacing) share:
// the free-play chapter, the ad placements of play, the lose status and
// the time scales of the one pause mechanism.

namespace game::level {

inline constexpr int freePlayChapter = 3;
inline constexpr int playBannerPlacement = 0;
// Paused, and on the result panel once its first seconds are over.
inline constexpr int panelBannerPlacement = 2;
inline constexpr int nativeAdPlacement = 0;
inline constexpr const char* loseStatus = "Loose";

inline constexpr float playTimeScale = 1.f;
inline constexpr float objectiveDialogTimeScale = 0.0001f;
// Paused, a free-mode ad break, and the result panel up.
inline constexpr float slowedTimeScale = 0.00001f;

} // namespace game::level
