#include "engine/prefs/PrefsDb.h"

#include <sqlite3.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("PrSf"); a database without it belongs to someone else.
constexpr int kApplicationId = 0x50725366;
constexpr int kSchemaVersion = 1;

enum Kind : int { kKindInt = 1, kKindFloat = 2, kKindString = 3 };

// Opening may wait for a checkpoint by another process; a commit at the end of a frame must
// not hold the frame up for long, and on failure it simply retries next frame.
constexpr int kOpenBusyMs = 1000;
constexpr int kCommitBusyMs = 50;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

struct Failure {
    std::string reason;
    int rc = SQLITE_OK;
};

Failure failureOf(sqlite3* db, int rc) {
    return {db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc};
}

StmtPtr prepare(sqlite3* db, std::string_view sql, int* rc) {
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    return StmtPtr(stmt);
}

// Runs a query whose first row's first column is an integer (a pragma, a count).
bool queryInt(sqlite3* db, std::string_view sql, std::int64_t* out, Failure* failure) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, sql, &rc);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        *failure = failureOf(db, rc);
        return false;
    }
    *out = sqlite3_column_int64(stmt.get(), 0);
    return true;
}

bool queryText(sqlite3* db, std::string_view sql, std::string* out, Failure* failure) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, sql, &rc);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        *failure = failureOf(db, rc);
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    *out = text ? text : "";
    return true;
}

// Our table: key is the only primary key column, and kind and value exist.
bool hasOurTable(sqlite3* db, Failure* failure) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, "PRAGMA table_info(prefs)", &rc);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db, rc);
        return false;
    }
    bool key = false, kind = false, value = false, otherKey = false;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        const std::string_view name = raw ? raw : "";
        const bool pk = sqlite3_column_int(stmt.get(), 5) != 0;
        key = key || (name == "key" && pk);
        otherKey = otherKey || (name != "key" && pk);
        kind = kind || name == "kind";
        value = value || name == "value";
    }
    if (rc != SQLITE_DONE) {
        *failure = failureOf(db, rc);
        return false;
    }
    if (!(key && kind && value) || otherKey) {
        *failure = {"its prefs table is missing or has other columns", SQLITE_OK};
        return false;
    }
    return true;
}

enum class Verdict { Ours, Empty, NotOurs };

// Judges an existing file through a read-only connection, so that whatever it is (another
// program's database with a pending WAL, say) it is not checkpointed or rolled back by us
// and can be moved aside byte for byte.
Verdict probe(const fs::path& file, Failure* failure) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db.get(), rc);
        return Verdict::NotOurs;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
    std::int64_t appId = 0, version = 0, objects = 0;
    if (!queryInt(db.get(), "PRAGMA application_id", &appId, failure) ||
        !queryInt(db.get(), "PRAGMA user_version", &version, failure) ||
        !queryInt(db.get(), "SELECT count(*) FROM sqlite_master", &objects, failure))
        return Verdict::NotOurs;
    // A zero-length file, or one left by a crash before our schema was committed.
    if (appId == 0 && version == 0 && objects == 0)
        return Verdict::Empty;
    if (appId != kApplicationId) {
        *failure = {"a SQLite database of another application", SQLITE_OK};
        return Verdict::NotOurs;
    }
    if (version != kSchemaVersion) {
        *failure = {"store version " + std::to_string(version) + ", this build reads " +
                        std::to_string(kSchemaVersion),
                    SQLITE_OK};
        return Verdict::NotOurs;
    }
    std::string check;
    if (!queryText(db.get(), "PRAGMA quick_check(1)", &check, failure))
        return Verdict::NotOurs;
    if (check != "ok") {
        *failure = {"damaged: " + check, SQLITE_OK};
        return Verdict::NotOurs;
    }
    return hasOurTable(db.get(), failure) ? Verdict::Ours : Verdict::NotOurs;
}

// Rows that do not hold what their kind says are skipped rather than failing the store.
bool readRow(sqlite3_stmt* stmt, std::pair<std::string, PrefsValue>* row) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key)
        return false;
    row->first.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const int type = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int(stmt, 1)) {
    case kKindInt: {
        const std::int64_t v = sqlite3_column_int64(stmt, 2);
        if (type != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
            return false;
        row->second = static_cast<int>(v);
        return true;
    }
    case kKindFloat:
        // SQLite stores a NaN as NULL.
        if (type == SQLITE_NULL) {
            row->second = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            return false;
        row->second = static_cast<float>(sqlite3_column_double(stmt, 2));
        return true;
    case kKindString: {
        if (type != SQLITE_TEXT && type != SQLITE_BLOB)
            return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2));
        row->second = std::string(text ? text : "", text ? size : 0);
        return true;
    }
    default:
        return false;
    }
}

bool loadRows(sqlite3* db, const fs::path& file,
              std::vector<std::pair<std::string, PrefsValue>>* rows, Failure* failure) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, "SELECT key, kind, value FROM prefs", &rc);
    std::size_t skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::pair<std::string, PrefsValue> row;
        if (readRow(stmt.get(), &row))
            rows->push_back(std::move(row));
        else
            ++skipped;
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        *failure = failureOf(db, rc);
        return false;
    }
    if (skipped > 0)
        std::cerr << "prefs: " << file.string() << ": ignored " << skipped
                  << " entries that do not hold a value of their kind\n";
    return true;
}

// Durability: in WAL mode with synchronous=NORMAL a commit is complete once its frames are
// written to the WAL, so it survives the process being killed; only a power cut can lose
// the last few commits, and none can corrupt the file. FULL would add an fsync to every
// frame that writes, which costs frame time and flash wear on a phone for no gain against
// the crash we care about.
bool configure(sqlite3* db, Failure* failure) {
    std::string mode;
    if (!queryText(db, "PRAGMA journal_mode = WAL", &mode, failure))
        return false;
    if (mode != "wal")
        std::cerr << "prefs: the file system refused WAL mode; using " << mode << '\n';
    const int rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db, rc);
        return false;
    }
    return true;
}

DbPtr openReadWrite(const fs::path& file, bool create, Failure* failure) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db.get(), rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        *failure = {"the file is read-only", SQLITE_READONLY};
        return nullptr;
    }
    if (!configure(db.get(), failure))
        return nullptr;
    return db;
}

bool createSchema(sqlite3* db, Failure* failure) {
    const std::string sql = "BEGIN IMMEDIATE;"
                            "PRAGMA application_id = " +
                            std::to_string(kApplicationId) +
                            ";"
                            "PRAGMA user_version = " +
                            std::to_string(kSchemaVersion) +
                            ";"
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                            " kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                            "COMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool existsAtAll(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool nameIsFree(const fs::path& candidate) {
    if (existsAtAll(candidate))
        return false;
    for (std::string_view suffix : kCompanions)
        if (existsAtAll(withSuffix(candidate, suffix)))
            return false;
    return true;
}

} // namespace

PrefsDb::Opened PrefsDb::open(const fs::path& file) {
    Opened out;
    Failure failure;
    const bool exists = existsAtAll(file);
    bool empty = !exists;
    if (exists) {
        const Verdict verdict = probe(file, &failure);
        if (verdict == Verdict::NotOurs) {
            out.problem = failure.reason;
            out.unusableFile = !isBusy(failure.rc);
            return out;
        }
        empty = verdict == Verdict::Empty;
    } else if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            out.problem = "cannot create " + file.parent_path().string() + ": " + ec.message();
            return out;
        }
    }
    DbPtr db = openReadWrite(file, !exists, &failure);
    if (db && empty && !createSchema(db.get(), &failure))
        db.reset();
    if (db && !empty && !loadRows(db.get(), file, &out.rows, &failure))
        db.reset();
    if (db) {
        out.db.reset(new PrefsDb(db.release()));
        if (out.db->prepareAll()) {
            sqlite3_busy_timeout(out.db->db_, kCommitBusyMs);
            return out;
        }
        failure = {sqlite3_errmsg(out.db->db_), SQLITE_ERROR};
        out.db.reset();
        out.rows.clear();
    }
    out.problem = failure.reason;
    out.unusableFile = exists && !isBusy(failure.rc);
    return out;
}

PrefsDb::~PrefsDb() {
    for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, erase_})
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

bool PrefsDb::prepareAll() {
    const auto prep = [this](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) ==
               SQLITE_OK;
    };
    return prep("BEGIN IMMEDIATE", &begin_) && prep("COMMIT", &commit_) &&
           prep("ROLLBACK", &rollback_) &&
           prep("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &upsert_) &&
           prep("DELETE FROM prefs WHERE key = ?1", &erase_);
}

bool PrefsDb::run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Kept before the reset and any rollback, which replace SQLite's message.
    if (rc != SQLITE_DONE)
        lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool PrefsDb::begin() {
    return run(begin_);
}

bool PrefsDb::commit() {
    return run(commit_);
}

void PrefsDb::rollback() {
    if (!sqlite3_get_autocommit(db_))
        run(rollback_);
}

bool PrefsDb::put(std::string_view key, const PrefsValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()) + kKindInt);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return run(upsert_);
}

bool PrefsDb::erase(std::string_view key) {
    sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return run(erase_);
}

fs::path movePrefsFileAside(const fs::path& file, std::string* error) {
    constexpr int kMaxCopies = 10000;
    fs::path target;
    for (int n = 1; n <= kMaxCopies && target.empty(); ++n) {
        fs::path candidate = withSuffix(file, ".damaged-" + std::to_string(n));
        if (nameIsFree(candidate))
            target = std::move(candidate);
    }
    if (target.empty()) {
        *error = "no free .damaged-N name";
        return {};
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        *error = ec.message();
        return {};
    }
    // A WAL left behind would be replayed into the fresh file at the old name.
    for (std::string_view suffix : kCompanions) {
        const fs::path companion = withSuffix(file, suffix);
        if (!existsAtAll(companion))
            continue;
        fs::rename(companion, withSuffix(target, suffix), ec);
        if (ec) {
            *error = "moved it to " + target.string() + " but not " + companion.string() + ": " +
                     ec.message();
            return {};
        }
    }
    return target;
}

} // namespace engine
