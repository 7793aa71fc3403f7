#pragma once
// What the outside services were asked to do (ad requests, analytics events, URLs opened,
// sounds played...), kept by the device so that tests and scenarios can check it. Like the
// log it outlives a restart of the app; `clearMark()` forgets what came before.
//
// Like the log it is bounded: only the newest records are kept, so an app left running for
// hours (every analytics event and ad call is a record) stays small. A check looks at what
// happened since its last clear, far fewer records than the bound.

#include <cstddef>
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
    static constexpr std::size_t defaultCapacity = 10'000;

    // Keeps at least the newest `capacity` records (and at most capacity + capacity / 8).
    explicit Records(std::size_t capacity = defaultCapacity);

    void add(CallRecord record);
    void clearMark() { mark_ = records_.size(); }

    // Records of a channel since the mark, in order; `name` empty means every name.
    std::vector<const CallRecord*> since(std::string_view channel,
                                         std::string_view name = {}) const;
    // Every record kept, oldest first.
    const std::vector<CallRecord>& all() const { return records_; }

  private:
    void trim();

    std::vector<CallRecord> records_;
    std::size_t capacity_;
    std::size_t mark_ = 0;
};

} // namespace engine
