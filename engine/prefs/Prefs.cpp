#include "engine/prefs/Prefs.h"

#include "engine/prefs/PrefsDb.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace engine {

namespace fs = std::filesystem;

namespace {

void tell(std::string* report, const std::string& line) {
    if (report)
        *report = line;
    else
        std::cerr << line << '\n';
}

// Bitwise for floats, so that -0 replaces 0 and a NaN is never "already there".
bool sameValue(const PrefsValue& a, const PrefsValue& b) {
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
      file_(std::move(other.file_)), commitFailing_(other.commitFailing_) {
    other.image_.clear();
    other.dirty_.clear();
}

Prefs& Prefs::operator=(Prefs&& other) noexcept {
    if (this == &other)
        return *this;
    close();
    image_ = std::move(other.image_);
    dirty_ = std::move(other.dirty_);
    db_ = std::move(other.db_);
    file_ = std::move(other.file_);
    commitFailing_ = other.commitFailing_;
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

Prefs Prefs::openFile(const fs::path& file, std::string* report) {
    if (report)
        report->clear();
    const std::string name = file.string();
    PrefsDb::Opened opened = PrefsDb::open(file);
    if (!opened.db && !opened.unusableFile) {
        tell(report,
             "prefs: cannot use " + name + " (" + opened.problem + "); running without saving");
        return inMemory();
    }
    if (!opened.db) {
        const std::string invalid =
            "prefs: " + name + " is not a valid Pursuit store (" + opened.problem + "); ";
        std::string error;
        const fs::path aside = movePrefsFileAside(file, &error);
        if (aside.empty()) {
            tell(report,
                 invalid + "could not move it aside (" + error + "); running without saving");
            return inMemory();
        }
        const std::string moved = invalid + "moved aside to " + aside.string() + "; ";
        opened = PrefsDb::open(file);
        if (!opened.db) {
            tell(report, moved + "cannot create a new store (" + opened.problem +
                             "); running without saving");
            return inMemory();
        }
        tell(report, moved + "starting from defaults");
    }
    Prefs prefs(std::move(opened.db), file);
    for (auto& [key, value] : opened.rows)
        prefs.image_.insert_or_assign(std::move(key), std::move(value));
    return prefs;
}

fs::path Prefs::defaultFile() {
    return defaultFileFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

fs::path Prefs::defaultFileFrom(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "pursuit" / "prefs.db";
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "pursuit" / "prefs.db";
    return fs::path("pursuit") / "prefs.db";
}

const PrefsValue* Prefs::find(std::string_view key) const {
    const auto it = image_.find(key);
    return it == image_.end() ? nullptr : &it->second;
}

std::optional<PrefsValue> Prefs::value(std::string_view key) const {
    const PrefsValue* v = find(key);
    return v ? std::optional<PrefsValue>(*v) : std::nullopt;
}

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
    if (it == image_.end())
        return;
    image_.erase(it);
    markDirty(key);
}

void Prefs::markDirty(std::string_view key) {
    if (!dirty_.contains(key))
        dirty_.emplace(key);
}

// The image is the truth: a dirty key present in it is written, an absent one deleted.
bool Prefs::writeDirty() {
    if (!db_->begin())
        return false;
    for (const std::string& key : dirty_) {
        const PrefsValue* value = find(key);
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

void Prefs::commit() {
    if (dirty_.empty())
        return;
    if (!db_) {
        dirty_.clear();
        return;
    }
    if (writeDirty()) {
        dirty_.clear();
        commitFailing_ = false;
        return;
    }
    // Once per run of failures: a full disk would otherwise print every frame.
    if (!commitFailing_)
        std::cerr << "prefs: cannot save " << dirty_.size() << " changes to " << file_.string()
                  << " (" << db_->lastError() << "); will retry every frame\n";
    commitFailing_ = true;
}

void Prefs::close() {
    if (!db_)
        return;
    commit();
    if (!dirty_.empty())
        std::cerr << "prefs: closing " << file_.string() << " with " << dirty_.size()
                  << " changes unsaved\n";
    db_.reset();
    dirty_.clear();
}

} // namespace engine
