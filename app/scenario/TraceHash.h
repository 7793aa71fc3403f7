#pragma once
// `pursuit run --trace-hash`: one hash of the world's state per frame, so two runs of one
// script can be shown to agree frame by frame, or the first frame where they part named.
//
// The hash covers the clocks (frame, game, real and wall time, time scale), every object of
// the loaded scenes (name, active flags, local transform and rect, each component's type,
// enabled flag and registered data fields, records and lists within them item by item, a
// reference by whether it resolves and its target's name) and the store's values. It is taken in
// each frame after the updates, the routines and the tweens (the frame loop's step 7), and the
// store's keys are those committed by the frame before, so a key first written in a frame counts
// from the next.
//
// Lines, one per frame, numbered from 1 across the whole script (restarts included), and the
// state after the last command:
//   frame 12 3f09c2d4a1b7e655
//   final 77a0c1e9d2b3f418

#include "engine/EngineFwd.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace app::scenario {

// The store's keys, read from its file: the store has no way to list them, and every frame
// commits what it wrote, so the file holds every key the frames before wrote.
class StoreKeys {
  public:
    // An empty path (a store in memory) has no keys.
    explicit StoreKeys(std::filesystem::path file);
    ~StoreKeys();
    StoreKeys(const StoreKeys&) = delete;
    StoreKeys& operator=(const StoreKeys&) = delete;
    // In order.
    std::vector<std::string> keys();

  private:
    bool prepared();
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// What a trace of one script does: print its lines, check them against an earlier trace.
struct TraceSettings {
    bool print = false;
    std::optional<std::vector<std::uint64_t>> expected; // by frame, from 1
    std::string expectedName;                           // the file, for messages
};

// An earlier trace's hashes by frame, from its `frame N HASH` lines (other lines, such as a
// run's `ok` lines, are passed over); nothing, with `*error` set, when it has none or a line
// is out of order.
std::optional<std::vector<std::uint64_t>> readTrace(const std::filesystem::path& file,
                                                    std::string* error);

// The hash of the running app's state now; the store's values count when `keys` is given.
std::uint64_t stateHash(engine::Engine& run, StoreKeys* keys);

std::string hashText(std::uint64_t hash);

// One script's trace, over every engine its run makes (a restart makes a new one).
class FrameTrace {
  public:
    // `store` is the store's file (empty when it runs in memory: its values then do not count).
    FrameTrace(TraceSettings settings, std::ostream* out, const std::filesystem::path& store);
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // Follows `run`'s frames from now on (once per engine); `line` is the script line that
    // runs them.
    void follow(engine::Engine& run, int line);

    // After the script's last command: prints `final HASH`, the state then (what a soak
    // reports at its end, whatever its last command was).
    void finish(engine::Engine& run);

    std::int64_t frames() const { return frames_; }
    std::uint64_t lastHash() const { return last_; }
    // Where this trace first parts from the expected one, or nothing (also checks that both
    // have as many frames); call after the script.
    std::optional<std::string> difference() const;

  private:
    class System;
    void onFrame(engine::Engine& run);

    TraceSettings settings_;
    std::ostream* out_;
    std::unique_ptr<StoreKeys> keys_;
    engine::Engine* followed_ = nullptr;
    int line_ = 0;
    std::int64_t frames_ = 0;
    std::uint64_t last_ = 0;
    std::optional<std::string> firstDifference_;
};

} // namespace app::scenario
