#pragma once
// What the game asked of the ad SDK since the records' last clear, for tests and scenarios.

#include "engine/core/Records.h"

#include <string_view>
#include <vector>

namespace kits::ads {

inline constexpr std::string_view recordChannel = "ads";

// Placements, in request order.
std::vector<int> interstitialsSince(const engine::Records& records);
std::vector<int> bannersSince(const engine::Records& records);
int bannerHidesSince(const engine::Records& records);
// Every show request, and only the shows that found a video ready.
std::vector<int> rewardedShowsSince(const engine::Records& records);
std::vector<int> rewardedPlaysSince(const engine::Records& records);
std::vector<int> rewardedLoadsSince(const engine::Records& records);
std::vector<int> nativeHiddenSince(const engine::Records& records);
// The consent flag of each initialize, in order.
std::vector<bool> initConsentsSince(const engine::Records& records);

} // namespace kits::ads
