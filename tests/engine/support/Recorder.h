#pragma once
// A shared list that probe components push (who, hook) pairs into, so a test can compare the
// whole order of a frame or a scene load at once (as Godot's node tests do).

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::test {

using Entry = std::pair<std::string, std::string>;
using Entries = std::vector<Entry>;

class Recorder {
  public:
    void push(std::string who, std::string what) {
        entries_.emplace_back(std::move(who), std::move(what));
    }
    const Entries& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // The entries so far, forgetting them.
    Entries take();
    // The entries whose hook is not one of `hooks` (per-frame noise left out).
    Entries without(std::initializer_list<std::string_view> hooks) const;
    // The entries whose hook is one of `hooks`.
    Entries only(std::initializer_list<std::string_view> hooks) const;
    // How many entries have this hook (and this owner, when given).
    int count(std::string_view what, std::string_view who = {}) const;

  private:
    Entries entries_;
};

// The recorder of the running engine (one per run, kept in its singletons).
Recorder& recorder();

} // namespace engine::test
