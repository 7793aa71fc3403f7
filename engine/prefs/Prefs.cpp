/*
 * Holds the preferences in memory and writes changes through to a database file. Reads and sets
 * touch only the image; a changed key is also noted as dirty, and commit, meant to be called every
 * frame, writes the dirty keys in one transaction and then decides whether to sync or checkpoint.
 * Opening checks the path, takes the lock, deals with a missing or invalid store and loads the
 * rows. Without a database the same calls work, but nothing is saved.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/PrefsDb.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Bitwise for floats, so that -0 replaces 0 and a NaN is never "already there".
bool sameValue(const PrefsValue& a, const PrefsValue& b) {
    // Values of different types always differ, so an int 1 set over a float 1 is a change.
    if (a.index() != b.index())
        return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

} // namespace

Prefs::Prefs(std::unique_ptr<PrefsDb> db, fs::path file)
    : db_(std::move(db)), file_(std::move(file)) {}

Prefs::Prefs(Prefs&& other) noexcept
    : image_(std::move(other.image_)), dirty_(std::move(other.dirty_)), db_(std::move(other.db_)),
      lock_(std::move(other.lock_)), file_(std::move(other.file_)),
      unsavedAtClose_(other.unsavedAtClose_), commitFailing_(other.commitFailing_),
      checkpointRequested_(other.checkpointRequested_), heldCommits_(other.heldCommits_),
      lastCheckpoint_(other.lastCheckpoint_), lastDurable_(other.lastDurable_) {
    // A moved-from container may still hold entries, so both are emptied. The other's database
    // pointer is now null, which makes its close do nothing.
    other.image_.clear();
    other.dirty_.clear();
}

Prefs& Prefs::operator=(Prefs&& other) noexcept {
    if (this == &other)
        return *this;
    // Closing first writes this store's own pending changes and releases its lock before the
    // members are replaced.
    close();
    image_ = std::move(other.image_);
    dirty_ = std::move(other.dirty_);
    db_ = std::move(other.db_);
    lock_ = std::move(other.lock_);
    file_ = std::move(other.file_);
    unsavedAtClose_ = other.unsavedAtClose_;
    commitFailing_ = other.commitFailing_;
    checkpointRequested_ = other.checkpointRequested_;
    heldCommits_ = other.heldCommits_;
    lastCheckpoint_ = other.lastCheckpoint_;
    lastDurable_ = other.lastDurable_;
    other.image_.clear();
    other.dirty_.clear();
    return *this;
}

Prefs::~Prefs() {
    close();
}

Prefs Prefs::inMemory() {
    return Prefs(nullptr, {});
}

namespace {

// A file that is missing or cannot be measured counts as empty, as the error code is set.
bool nonEmpty(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return !ec && size > 0;
}

fs::path plus(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// What is left of a store whose main file is gone: its log (which would be replayed into a new
// file at the name, or overwritten by it) or its commit number. Nothing when only empty side
// files remain, which a store between runs also leaves.
std::optional<std::string> remainsOfMissingStore(const fs::path& file) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as present.
    if (fs::exists(fs::symlink_status(file, ec)))
        return std::nullopt;
    if (nonEmpty(plus(file, "-wal")) || nonEmpty(plus(file, "-journal")))
        return "is missing but its log is there";
    if (nonEmpty(plus(file, "-commit")))
        return "is missing but its commit number is there (the main file was deleted or moved)";
    return std::nullopt;
}

} // namespace

// The order matters: the path is checked before anything is created beside it, and the lock is
// taken before leftovers are moved or the database is opened, so a store in play elsewhere is not
// disturbed. Until the end, the result holds an in-memory store, so each early return still hands
// back something playable.
PrefsOpening Prefs::open(const fs::path& given, const char* vfs) {
    const std::string name = given.string();
    PrefsOpening out{inMemory(), PrefsStatus::Opened, {}};
    if (given.empty()) {
        out.status = PrefsStatus::NotAFile;
        out.report = "prefs: an empty name is not a store file";
        return out;
    }
    if (std::optional<std::string> refusal = notAStoreFile(given)) {
        out.status = PrefsStatus::NotAFile;
        out.report = *refusal;
        return out;
    }
    const fs::path file = resolvedPrefsFile(given);
    PrefsLock::Outcome locked = PrefsLock::Outcome::Unavailable;
    std::string why;
    PrefsLock lock = PrefsLock::take(file, &locked, &why);
    // Only a lock held by another game stops the opening; when no lock can be had for other
    // reasons, it goes on without one.
    if (locked == PrefsLock::Outcome::InUse) {
        out.status = PrefsStatus::InUse;
        out.report = "prefs: " + name + " is in use by another Pursuit (" + why +
                     "); one store is played by one game at a time";
        return out;
    }
    std::string before; // the start of the report, when the main file was missing
    if (std::optional<std::string> remains = remainsOfMissingStore(file)) {
        std::string error;
        const fs::path aside = movePrefsFileAside(file, &error);
        if (aside.empty()) {
            out.status = PrefsStatus::Unavailable;
            out.report = "prefs: " + name + " " + *remains + "; could not move it aside (" + error +
                         "); running without saving";
            return out;
        }
        // The text is kept rather than reported now, because the opening below may still fail and
        // then needs it as its beginning.
        before = "prefs: " + name + " " + *remains + "; moved what is left aside to " +
                 aside.string() + "; ";
    }
    PrefsDb::Opened opened = PrefsDb::open(file, vfs);
    switch (opened.status) {
    case PrefsStatus::Opened:
    case PrefsStatus::InUse:
        break;
    case PrefsStatus::NotAFile:
        out.status = opened.status;
        out.report = notAStoreFile(file).value_or("prefs: " + name + " is not a store file");
        return out;
    case PrefsStatus::Unavailable:
        out.status = opened.status;
        out.report = (before.empty() ? "prefs: " : before) + "cannot use " + name + " (" +
                     opened.problem + "); running without saving";
        return out;
    case PrefsStatus::ReadOnly:
        out.status = opened.status;
        out.report = "prefs: " + name + " cannot be written (" + opened.problem +
                     "); playing with its stored values, progress will not be kept";
        // The rows are loaded but no database is attached, so later changes live in memory and
        // commit merely forgets them.
        for (auto& [key, value] : opened.rows)
            out.prefs.image_.insert_or_assign(std::move(key), std::move(value));
        return out;
    case PrefsStatus::Replaced: {
        out.status = opened.status;
        const std::string invalid =
            "prefs: " + name + " is not a valid Pursuit store (" + opened.problem + "); ";
        std::string error;
        const fs::path aside = movePrefsFileAside(file, &error);
        if (aside.empty()) {
            out.status = PrefsStatus::Unavailable;
            out.report =
                invalid + "could not move it aside (" + error + "); running without saving";
            return out;
        }
        const std::string moved = invalid + "moved aside to " + aside.string() + "; ";
        // The name is free now, so this second opening should create a fresh store. Success is
        // judged by the database pointer.
        opened = PrefsDb::open(file, vfs);
        if (!opened.db) {
            out.status = PrefsStatus::Unavailable;
            out.report = moved + "cannot create a new store (" + opened.problem +
                         "); running without saving";
            return out;
        }
        before = moved;
        break;
    }
    }
    // A non-empty text means old contents were put aside, by either route, which outranks any
    // notice from the database.
    if (!before.empty()) {
        out.status = PrefsStatus::Replaced;
        out.report = before + "starting from defaults";
    } else if (!opened.notice.empty()) {
        out.report = "prefs: " + name + ": " + opened.notice;
    }
    out.prefs = Prefs(std::move(opened.db), file);
    // The lock is handed over after the assignment, which replaces every member and would have
    // overwritten it.
    out.prefs.lock_ = std::move(lock);
    // Rows go straight into the image, not through set, so loaded values are not marked dirty and
    // written back.
    for (auto& [key, value] : opened.rows)
        out.prefs.image_.insert_or_assign(std::move(key), std::move(value));
    return out;
}

std::optional<std::string> Prefs::notAStoreFile(const fs::path& file) {
    const std::optional<std::string> problem = prefsPathProblem(file);
    if (!problem)
        return std::nullopt;
    return "prefs: " + file.string() + " is not a store file (" + *problem +
           "); it was left as it is";
}

// The report goes to the caller if a string is given, otherwise to the error stream when there is
// something to say.
Prefs Prefs::openFile(const fs::path& file, std::string* report) {
    PrefsOpening opened = open(file);
    if (report)
        *report = opened.report;
    else if (!opened.report.empty())
        std::cerr << opened.report << '\n';
    return std::move(opened.prefs);
}

fs::path Prefs::defaultFile() {
    return defaultFileFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// The values come in as arguments, so the choice can be tried without touching the environment.
// Null and empty both count as unset: with "data" and "/home/u" the first is relative, so the
// result is /home/u/.local/share/pursuit/prefs.db. With neither usable, the path is relative to
// the working directory.
fs::path Prefs::defaultFileFrom(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "pursuit" / "prefs.db";
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "pursuit" / "prefs.db";
    return fs::path("pursuit") / "prefs.db";
}

// The pointer leads into the image, so use it before the key is next changed or deleted.
const PrefsValue* Prefs::find(std::string_view key) const {
    const auto it = image_.find(key);
    return it == image_.end() ? nullptr : &it->second;
}

std::optional<PrefsValue> Prefs::value(std::string_view key) const {
    const PrefsValue* v = find(key);
    return v ? std::optional<PrefsValue>(*v) : std::nullopt;
}

// No conversion takes place: a key stored as a float gives the default here, just like a missing
// key. The float and string getters do the same.
int Prefs::getInt(std::string_view key, int def) const {
    const PrefsValue* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    const PrefsValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    const PrefsValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool Prefs::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void Prefs::setInt(std::string_view key, int value) {
    set(key, value);
}

void Prefs::setFloat(std::string_view key, float value) {
    set(key, value);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

// Setting a value that is already there leaves the key as it was, so a game may set the same
// preference every frame without causing writes.
void Prefs::set(std::string_view key, PrefsValue value) {
    const auto it = image_.find(key);
    if (it == image_.end()) {
        image_.emplace(std::string(key), std::move(value));
    } else if (sameValue(it->second, value)) {
        return;
    } else {
        it->second = std::move(value);
    }
    markDirty(key);
}

void Prefs::deleteKey(std::string_view key) {
    const auto it = image_.find(key);
    // Deleting a key that is not there needs no write.
    if (it == image_.end())
        return;
    image_.erase(it);
    markDirty(key);
}

void Prefs::markDirty(std::string_view key) {
    // The lookup comes first so that a key already noted does not cost a new string.
    if (!dirty_.contains(key))
        dirty_.emplace(key);
}

// The image is the truth: a dirty key present in it is written, an absent one deleted.
bool Prefs::writeDirty() {
    // One transaction covers all the keys, so a failure part way leaves the file as it was. The
    // dirty set is not touched here; the caller clears it only on success, and a retry covers
    // every key.
    if (!db_->begin())
        return false;
    for (const std::string& key : dirty_) {
        const PrefsValue* value = find(key);
        // A key set and then deleted between two commits arrives here only once, as an erase.
        if (!(value ? db_->put(key, *value) : db_->erase(key))) {
            db_->rollback();
            return false;
        }
    }
    if (db_->commit())
        return true;
    db_->rollback();
    return false;
}

// After a commit: asked for (a scene load), or the last one is long ago. SQLite itself copies
// the log once it passes a bound of pages.
void Prefs::checkpointIfDue(bool quiet) {
    constexpr auto kCheckpointEvery = std::chrono::seconds(10);
    // A quiet frame after writes records them soon, but a game that writes every other frame
    // does not sync every other frame.
    const auto durableEvery = std::chrono::milliseconds(quiet ? 250 : 1000);
    const auto now = std::chrono::steady_clock::now();
    if (!checkpointRequested_ && now - lastCheckpoint_ < kCheckpointEvery) {
        // Within the ten seconds only a sync may happen. With the last one 400 ms ago, a quiet
        // frame syncs and a frame that has just written waits for the full second.
        if (!db_->isDurable() && now - lastDurable_ >= durableEvery) {
            db_->makeDurable();
            lastDurable_ = now;
        }
        return;
    }
    // A failed one (a reader holding the log) is tried again at the next bound.
    db_->checkpoint();
    checkpointRequested_ = false;
    lastCheckpoint_ = now;
    // The checkpoint restarts the sync interval as well, so a sync does not follow at once.
    lastDurable_ = now;
}

void Prefs::makeDurable() {
    if (db_) {
        db_->makeDurable();
        lastDurable_ = std::chrono::steady_clock::now();
    }
}

void Prefs::holdCommits(int commits) {
    // Holds do not add up: asking for 3 and then 2 leaves 3.
    heldCommits_ = std::max(heldCommits_, commits);
}

void Prefs::commit() {
    // A held call only counts down, and the changes stay dirty. After a hold of 2, the third call
    // writes.
    if (heldCommits_ > 0) {
        --heldCommits_;
        return;
    }
    if (dirty_.empty()) {
        // A frame without changes still has work when a checkpoint was asked for or earlier
        // commits are not yet synced.
        if (db_ && (checkpointRequested_ || !db_->isDurable()))
            checkpointIfDue(true);
        return;
    }
    if (!db_) {
        // With no database the image is all there is, so the notes are dropped instead of piling
        // up.
        dirty_.clear();
        return;
    }
    if (writeDirty()) {
        dirty_.clear();
        // Success ends the run of failures, so a later one is reported again.
        commitFailing_ = false;
        checkpointIfDue(false);
        return;
    }
    // Once per run of failures: a full disk would otherwise print every frame.
    if (!commitFailing_)
        std::cerr << "prefs: cannot save " << dirty_.size() << " changes to " << file_.string()
                  << " (" << db_->lastError() << "); will retry every frame\n";
    commitFailing_ = true;
}

void Prefs::close() {
    // A store in memory, moved from or already closed has nothing to do, so closing twice is
    // harmless.
    if (!db_)
        return;
    // Holds are lifted first; otherwise the commit below would only count down and the last
    // changes would be lost.
    releaseCommits();
    commit();
    // Whatever is still dirty after this last attempt is lost, so its number is kept before the
    // set is cleared.
    unsavedAtClose_ = dirty_.size();
    if (!dirty_.empty())
        std::cerr << "prefs: closing " << file_.string() << " with " << dirty_.size()
                  << " changes unsaved\n";
    // The database goes before the lock, so another game cannot take the store while it is still
    // open here.
    db_.reset();
    lock_.release();
    dirty_.clear();
}

} // namespace engine
