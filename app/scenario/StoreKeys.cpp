// The store's keys for the frame trace (TraceHash.h), read from the store's SQLite file; the
// web build reads its browser store instead (app/web/StoreKeysWeb.cpp).

#include "app/scenario/TraceHash.h"

#include <sqlite3.h>

namespace app::scenario {

constexpr const char* keysQuery = "SELECT key FROM prefs ORDER BY key";

StoreKeys::StoreKeys(std::filesystem::path file) : file_(std::move(file)) {}

StoreKeys::~StoreKeys() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
}

// Opened and prepared on first use, and tried again until the store has made its file and
// its table.
bool StoreKeys::prepared() {
    if (stmt_ || file_.empty())
        return stmt_ != nullptr;
    if (!db_ && sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    if (sqlite3_prepare_v2(db_, keysQuery, -1, &stmt_, nullptr) != SQLITE_OK)
        stmt_ = nullptr;
    return stmt_ != nullptr;
}

std::vector<std::string> StoreKeys::keys() {
    std::vector<std::string> out;
    if (!prepared())
        return out;
    while (sqlite3_step(stmt_) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, 0));
        out.emplace_back(text ? text : "");
    }
    sqlite3_reset(stmt_);
    return out;
}

} // namespace app::scenario
