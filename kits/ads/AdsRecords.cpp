/*
 * Turns the ad channel's records back into plain values for checks. Each query selects records by
 * call name and reads their arguments by position, so the names, the argument order and the text
 * "true" must stay in step with what AdSdk.cpp writes.
 */
#include "kits/ads/AdsRecords.h"

#include <charconv>
#include <string>

namespace kits::ads {

namespace {
// A missing or non-numeric argument yields -1, because from_chars leaves the value untouched when
// it fails.
int placementOf(const engine::CallRecord& r) {
    int value = -1;
    if (!r.args.empty())
        std::from_chars(r.args[0].data(), r.args[0].data() + r.args[0].size(), value);
    return value;
}

std::vector<int> placements(const engine::Records& records, std::string_view name) {
    std::vector<int> out;
    for (const engine::CallRecord* r : records.since(recordChannel, name))
        out.push_back(placementOf(*r));
    return out;
}
} // namespace

std::vector<int> interstitialsSince(const engine::Records& records) {
    return placements(records, "interstitial");
}
std::vector<int> bannersSince(const engine::Records& records) {
    return placements(records, "banner");
}
int bannerHidesSince(const engine::Records& records) {
    return static_cast<int>(records.since(recordChannel, "hideBanner").size());
}
std::vector<int> rewardedShowsSince(const engine::Records& records) {
    return placements(records, "rewardedShow");
}
// Shows recorded as ("4", "true") and ("4", "false") give one 4 here, but two from
// rewardedShowsSince.
std::vector<int> rewardedPlaysSince(const engine::Records& records) {
    std::vector<int> out;
    for (const engine::CallRecord* r : records.since(recordChannel, "rewardedShow"))
        if (r->args.size() > 1 && r->args[1] == "true")
            out.push_back(placementOf(*r));
    return out;
}
std::vector<int> rewardedLoadsSince(const engine::Records& records) {
    return placements(records, "rewardedLoad");
}
std::vector<int> nativeHiddenSince(const engine::Records& records) {
    return placements(records, "nativeHidden");
}
// A record without arguments counts as false rather than being dropped, so positions still match
// the order of the initialize calls.
std::vector<bool> initConsentsSince(const engine::Records& records) {
    std::vector<bool> out;
    for (const engine::CallRecord* r : records.since(recordChannel, "init"))
        out.push_back(!r->args.empty() && r->args[0] == "true");
    return out;
}

} // namespace kits::ads
