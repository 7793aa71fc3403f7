#pragma once
// An SQLite VFS over the default one that counts the write points of its files (each write,
// sync and truncate) and, at a chosen one, fails it or simulates a crash: the process ends
// there, with the files exactly as a killed process leaves them.

#include <string>
#include <vector>

namespace engine::testing {

enum class FaultAct {
    Fail,      // the operation is not done and reports an I/O error
    Crash,     // the process ends before the operation
    TornCrash, // a write puts down its first half, then the process ends
};

struct FaultPlan {
    bool counting = false; // points are counted (and acted on) only while this is set
    int at = 0;            // 1-based point to act at; 0 never
    FaultAct act = FaultAct::Fail;
    int seen = 0;
    std::vector<std::string> points; // "write main", "sync wal", ... in order
};

// Registers the VFS (once) and returns its name for sqlite3_open_v2 / Prefs::open.
const char* installFaultVfs();
// The plan the VFS follows; one per process (forked children each get their own copy).
FaultPlan& faultPlan();
// The exit status of a simulated crash.
inline constexpr int kCrashedStatus = 86;

} // namespace engine::testing
