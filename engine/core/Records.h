#pragma once
// What the outside services were asked to do (ad requests, analytics events, URLs opened,
// sounds played...), kept by the device so that tests and scenarios can check it. Like the
// log it outlives a restart of the app; `clearMark()` forgets what came before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CallRecord {
    std::string channel; // "ads", "analytics", "device", "audio"...
    std::string name;    // "interstitial", "designEvent", "openURL"...
    std::vector<std::string> args;
    std::int64_t frame = 0;
};

class Records {
  public:
    void add(CallRecord record) { records_.push_back(std::move(record)); }
    void clearMark() { mark_ = records_.size(); }

    // Records of a channel since the mark, in order; `name` empty means every name.
    std::vector<const CallRecord*> since(std::string_view channel,
                                         std::string_view name = {}) const {
        std::vector<const CallRecord*> out;
        for (std::size_t i = mark_; i < records_.size(); ++i) {
            const CallRecord& r = records_[i];
            if (r.channel == channel && (name.empty() || r.name == name))
                out.push_back(&r);
        }
        return out;
    }
    const std::vector<CallRecord>& all() const { return records_; }

  private:
    std::vector<CallRecord> records_;
    std::size_t mark_ = 0;
};

} // namespace engine
