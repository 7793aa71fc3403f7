// The store file format.
//
// A store is an SQLite 3 database in WAL journal mode (synchronous=NORMAL) with these files,
// all in the folder of the store's real path (a symbolic link is followed first):
//
//   FILE           the main database file
//   FILE-wal       SQLite's log: the commits not yet copied into FILE (with FILE-shm, its index)
//   FILE-commit    the number of the last commit known to be synced into the log (below)
//   FILE-lock      empty; the one process writing the store holds a flock on it for its run
//   FILE-new       a new store while it is being made; renamed to FILE once whole
//
// Header: PRAGMA application_id = 0x50725366 ("PrSf"); PRAGMA user_version = 2 (1 is the
// older form without checksums and commit number: read, and upgraded in place on open).
// A database with no schema at all (application_id 0, user_version 0, empty sqlite_master)
// is a store not made yet and becomes one.
//
// Tables (both WITHOUT ROWID):
//
//   prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, crc INTEGER)
//     one row per key. kind 1 = int (value an INTEGER holding a 32-bit int), 2 = float (value
//     a REAL holding a 32-bit float, or NULL for a NaN), 3 = string (value TEXT). crc is the
//     CRC-32 (IEEE, reflected, as zlib's) over: the key's byte length (4 bytes, little-endian),
//     the key's bytes, kind (8 bytes LE), SQLite's storage class of value (1 byte: 1 integer,
//     2 real, 3 text, 4 blob, 5 null), then for an integer its 8 bytes LE, for a real the 8
//     bytes LE of the double, for text or a blob its byte length (4 bytes LE) and bytes.
//   meta(name TEXT PRIMARY KEY NOT NULL, value)
//     one row, ('commit', N): raised by 1 inside every transaction that writes the store.
//
// FILE-commit: 30 bytes, written in place with one write: N as 20 decimal digits, a blank, the
// CRC-32 of those 20 digits as 8 lower-case hex digits, a newline. (The older form, N padded
// with blanks to 20 characters and a newline, is read and then rewritten.) It is written only
// after the log holding commit N has been synced, so it is never ahead of what a power cut
// leaves; an absent or empty one says nothing.
//
// A store is valid when all of this holds: SQLite opens it and PRAGMA quick_check says ok; the
// header holds our application_id and a version this build reads; both tables are there with
// those columns; the commit row is there; every row's crc matches and its value is of its kind
// (a row whose value is not of its kind is skipped and said); the commit number in the file is
// not below FILE-commit's; and the log holds no frame of its current generation (salts as its
// header's) that fails its checksum with a whole later transaction after it, which SQLite
// would drop silently. A store that is not valid is reported in one line and moved aside whole
// (FILE.damaged-N with every side file). A FILE-commit whose text is damaged (not in either
// form, or failing its checksum) is reported and written again; it holds no progress. A FILE
// that is missing while FILE-wal or FILE-commit still holds something is reported and those
// are moved aside the same way.

#include "engine/prefs/PrefsDb.h"

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("PrSf"); a database without it belongs to someone else.
constexpr int kApplicationId = 0x50725366;
// 1: key, kind, value. 2: a checksum per row and the commit number (1 still opens and is
// upgraded in place).
constexpr int kSchemaVersion = 2;
constexpr int kLegacyVersion = 1;

enum Kind : int { kKindInt = 1, kKindFloat = 2, kKindString = 3 };

// Opening may wait for a checkpoint by another process; a commit at the end of a frame must
// not hold the frame up for long, and on failure it simply retries next frame.
constexpr int kOpenBusyMs = 1000;
constexpr int kCommitBusyMs = 50;
// The page bound of the log before a commit copies it into the main file.
constexpr int kCheckpointPages = 1000;
// A log larger than this (more than the page bound lets it grow) is cut back when it
// restarts after a checkpoint; below it the file is reused rather than grown again.
constexpr int kLogSizeLimit = 8 * 1024 * 1024;

constexpr std::string_view kCommitSuffix = "-commit";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Only what reading the file proves wrong makes it damaged; a file we may not read or that
// is busy is left as it is.
bool provesDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_OK;
}

struct Failure {
    std::string reason;
    int rc = SQLITE_OK;
};

// SQLite calls a write past the process's file-size limit (EFBIG, with SIGXFSZ ignored) an
// I/O error; to the player it is the same as a full disk.
// SQLite keeps the errno of a failed write only until the next system call, so a write error
// under a file-size limit is taken for the limit.
std::string errorText(sqlite3* db) {
    const int system = sqlite3_system_errno(db);
    struct rlimit limit {};
    const bool sizeLimited =
        ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    if (system == EFBIG || (sizeLimited && sqlite3_extended_errcode(db) == SQLITE_IOERR_WRITE))
        return "database or disk is full (the file size limit is reached)";
    return sqlite3_errmsg(db);
}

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

// --- checksums -----------------------------------------------------------------------------

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

class Crc32 {
  public:
    void add(std::string_view bytes) {
        for (const char ch : bytes)
            crc_ = kCrcTable[(crc_ ^ static_cast<unsigned char>(ch)) & 0xffu] ^ (crc_ >> 8);
    }
    void add(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const char ch = static_cast<char>((v >> (8 * i)) & 0xffu);
            add(std::string_view(&ch, 1));
        }
    }
    std::uint32_t value() const { return crc_ ^ 0xFFFFFFFFu; }

  private:
    std::uint32_t crc_ = 0xFFFFFFFFu;
};

// One row's column values as SQLite holds them: the checksum covers exactly these, so rows
// of a version-1 store that hold no value of their kind still get (and keep) a checksum.
struct RawValue {
    int type = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;
};

std::uint32_t rowChecksum(std::string_view key, std::int64_t kind, const RawValue& v) {
    Crc32 crc;
    crc.add(key.size(), 4);
    crc.add(key);
    crc.add(static_cast<std::uint64_t>(kind), 8);
    crc.add(static_cast<std::uint64_t>(v.type), 1);
    switch (v.type) {
    case SQLITE_INTEGER:
        crc.add(static_cast<std::uint64_t>(v.integer), 8);
        break;
    case SQLITE_FLOAT:
        crc.add(std::bit_cast<std::uint64_t>(v.real), 8);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        crc.add(v.bytes.size(), 4);
        crc.add(v.bytes);
        break;
    default:
        break;
    }
    return crc.value();
}

// What put() makes SQLite store for a value (a NaN is stored as NULL).
RawValue rawOf(const PrefsValue& value) {
    RawValue raw;
    if (const int* i = std::get_if<int>(&value)) {
        raw.type = SQLITE_INTEGER;
        raw.integer = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
        raw.type = *f != *f ? SQLITE_NULL : SQLITE_FLOAT;
        raw.real = static_cast<double>(*f);
    } else {
        raw.type = SQLITE_TEXT;
        raw.bytes = std::get<std::string>(value);
    }
    return raw;
}

RawValue rawColumn(sqlite3_stmt* stmt, int column) {
    RawValue raw;
    raw.type = sqlite3_column_type(stmt, column);
    if (raw.type == SQLITE_INTEGER)
        raw.integer = sqlite3_column_int64(stmt, column);
    else if (raw.type == SQLITE_FLOAT)
        raw.real = sqlite3_column_double(stmt, column);
    else if (raw.type == SQLITE_BLOB) {
        const void* blob = sqlite3_column_blob(stmt, column);
        raw.bytes = {static_cast<const char*>(blob),
                     blob ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)) : 0};
    } else if (raw.type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        raw.bytes = {text, text ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)) : 0};
    }
    return raw;
}

std::string_view columnKey(sqlite3_stmt* stmt) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return {key ? key : "", key ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)) : 0};
}

// A key as a report quotes it: short, control bytes escaped.
std::string quoted(std::string_view key) {
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < key.size() && i < kMax; ++i) {
        const auto ch = static_cast<unsigned char>(key[i]);
        if (ch < 0x20 || ch == 0x7f || ch == '"' || ch == '\\') {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 0xf];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + (key.size() > kMax ? "...\"" : "\"");
}

// --- the file and its companions -----------------------------------------------------------

bool existsAtAll(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal", kCommitSuffix};

bool nameIsFree(const fs::path& candidate) {
    if (existsAtAll(candidate))
        return false;
    for (std::string_view suffix : kCompanions)
        if (existsAtAll(withSuffix(candidate, suffix)))
            return false;
    return true;
}

// stat() and lstat() never open the file, so a FIFO cannot block here.
std::optional<std::string> notARegularFile(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) {
        struct stat link {};
        if (::lstat(p.c_str(), &link) == 0)
            return "a symbolic link to nothing";
        return std::nullopt; // absent
    }
    switch (st.st_mode & S_IFMT) {
    case S_IFREG:
        return std::nullopt;
    case S_IFDIR:
        return "a directory";
    case S_IFIFO:
        return "a FIFO";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    default:
        return "not a regular file";
    }
}

bool nonEmptyFile(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return !ec && size > 0;
}

// The commit number beside the file: 20 digits, a blank, the CRC-32 of the digits in 8 hex
// digits, a newline (30 bytes, written in place). A file of an older build holds the number
// alone, padded with blanks; it is read as it is and rewritten in the checked form.
constexpr std::size_t kSidecarDigits = 20;
constexpr std::size_t kSidecarSize = kSidecarDigits + 1 + 8 + 1;

std::uint32_t digitsChecksum(std::string_view digits) {
    Crc32 crc;
    crc.add(digits);
    return crc.value();
}

std::string sidecarText(std::int64_t number) {
    std::array<char, kSidecarDigits + 1> digits{};
    std::snprintf(digits.data(), digits.size(), "%020lld", static_cast<long long>(number));
    std::array<char, 10> crc{};
    std::snprintf(crc.data(), crc.size(), "%08x",
                  static_cast<unsigned>(digitsChecksum({digits.data(), kSidecarDigits})));
    return std::string(digits.data(), kSidecarDigits) + ' ' + crc.data() + '\n';
}

struct Sidecar {
    std::optional<std::int64_t> number; // absent, or unreadable
    std::string damage;                 // why its text is not a commit number, if it is not
    bool checked = false;               // in the form with a checksum
};

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0)
        return std::nullopt;
    return n;
}

Sidecar readSidecar(const fs::path& file) {
    const fs::path path = withSuffix(file, kCommitSuffix);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text;
    constexpr std::size_t kLongest = 64; // either form is far shorter
    text.resize(kLongest + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const auto damaged = [&](std::string why) {
        return Sidecar{std::nullopt, why + " (" + quoted(std::string_view(text)) + ")"};
    };
    if (text.size() == kSidecarSize && text[kSidecarDigits] == ' ' && text.back() == '\n') {
        const std::string_view digits(text.data(), kSidecarDigits);
        const std::string_view crc(text.data() + kSidecarDigits + 1, 8);
        std::uint32_t stored = 0;
        const auto [end, ec] = std::from_chars(crc.data(), crc.data() + crc.size(), stored, 16);
        const std::optional<std::int64_t> n = wholeNumber(digits);
        if (!n || ec != std::errc() || end != crc.data() + crc.size())
            return damaged("not a commit number");
        if (stored != digitsChecksum(digits))
            return damaged("its checksum does not match");
        return {n, {}, true};
    }
    // The older form: the number, blanks up to 20 characters, a newline.
    constexpr std::size_t kLegacySize = 21;
    std::string_view legacy = text;
    if (legacy.size() == kLegacySize && legacy.back() == '\n')
        legacy.remove_suffix(1);
    while (legacy.size() < kLegacySize && !legacy.empty() && legacy.back() == ' ')
        legacy.remove_suffix(1);
    if (text.size() != kLegacySize)
        legacy = {};
    if (text.empty())
        return {}; // a kill between making the file and writing it
    if (const std::optional<std::int64_t> n = wholeNumber(legacy))
        return {n, {}};
    return damaged("not a commit number");
}

// --- the log's own frames ------------------------------------------------------------------

std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// SQLite's log checksum, continued over `n` bytes (a multiple of 8) at `at`.
void walChecksum(const std::string& b, std::size_t at, std::size_t n, bool bigEndian,
                 std::uint32_t* s0, std::uint32_t* s1) {
    const auto word = [&](std::size_t i) {
        if (bigEndian)
            return be32(b, i);
        std::uint32_t v = 0;
        for (std::size_t k = 4; k-- > 0;)
            v = (v << 8) | static_cast<unsigned char>(b[i + k]);
        return v;
    };
    for (std::size_t i = at; i + 8 <= at + n; i += 8) {
        *s0 += word(i) + *s1;
        *s1 += word(i + 4) + *s0;
    }
}

// SQLite replays a log up to its first frame that fails its checksum and drops the rest
// without a word. Frames of the log's current generation (their salts match the header's)
// after a broken one, with a whole later transaction among them, were written after it: the
// broken frame was damaged, not cut short by a crash, and the commits after it are lost. A
// process killed mid-write can only leave its last transaction broken.
std::optional<std::string> logLosesCommits(const fs::path& file) {
    const std::string b = [&] {
        std::ifstream in(withSuffix(file, "-wal"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    if (b.size() < kHeader)
        return std::nullopt;
    const std::uint32_t magic = be32(b, 0);
    const std::uint32_t pageSize = be32(b, 8);
    const bool bigEndian = (magic & 1) != 0;
    std::uint32_t s0 = 0, s1 = 0;
    walChecksum(b, 0, 24, bigEndian, &s0, &s1);
    const bool pageSizeOk =
        pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    // A header that fails its own checksum may be one torn by a power cut as the log started
    // over, with every earlier frame already copied into the file: the number beside the file
    // tells that apart from lost commits.
    if ((magic & ~1u) != 0x377f0682u || !pageSizeOk || s0 != be32(b, 24) || s1 != be32(b, 28))
        return std::nullopt;
    const std::size_t frameSize = kFrameHeader + pageSize;
    const auto current = [&](std::size_t at) {
        return be32(b, at + 8) == be32(b, 16) && be32(b, at + 12) == be32(b, 20);
    };
    std::size_t frame = 0;
    std::size_t at = kHeader;
    for (; at + frameSize <= b.size(); at += frameSize, ++frame) {
        if (!current(at))
            break; // the end of this generation, or a damaged frame header
        walChecksum(b, at, 8, bigEndian, &s0, &s1);
        walChecksum(b, at + kFrameHeader, pageSize, bigEndian, &s0, &s1);
        if (s0 != be32(b, at + 16) || s1 != be32(b, at + 20))
            break;
    }
    const std::size_t broken = frame;
    bool endOfBroken = false; // the broken frame's own transaction has ended
    for (; at + frameSize <= b.size(); at += frameSize, ++frame) {
        if (!current(at))
            continue;
        const bool commitFrame = be32(b, at + 4) != 0;
        if (endOfBroken && commitFrame)
            return "its log lost commits: frame " + std::to_string(broken + 1) +
                   " of the log is damaged and SQLite would drop every commit after it";
        endOfBroken = endOfBroken || commitFrame;
    }
    return std::nullopt;
}

// A file name as an SQLite URI, for the immutable read below.
std::string uriOf(const fs::path& file) {
    std::string out = "file:";
    for (const char ch : fs::absolute(file).string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || std::strchr("/._-~", ch)) {
            out += ch;
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    return out + "?immutable=1";
}

// --- reading a store without changing it ---------------------------------------------------

enum class Verdict { Ours, Empty, Damaged, Unreadable };

struct Probe {
    Verdict verdict = Verdict::Unreadable;
    Failure failure;
    std::int64_t version = 0;
    std::int64_t commitNumber = 0;
    std::vector<std::pair<std::string, PrefsValue>> rows;
};

void judge(Probe* probe, Verdict verdict, Failure failure) {
    probe->verdict = verdict;
    probe->failure = std::move(failure);
}

// A failed read: damage when SQLite says the bytes are wrong, otherwise unreadable.
void readFailed(Probe* probe, const Failure& failure) {
    judge(probe, provesDamage(failure.rc) ? Verdict::Damaged : Verdict::Unreadable, failure);
}

// Our table: key is the only primary key column, and kind, value (and crc) exist.
bool hasOurTable(sqlite3* db, bool withCrc, Failure* failure) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, "PRAGMA table_info(prefs)", &rc);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db, rc);
        return false;
    }
    bool key = false, kind = false, value = false, crc = false, otherKey = false;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        const std::string_view name = raw ? raw : "";
        const bool pk = sqlite3_column_int(stmt.get(), 5) != 0;
        key = key || (name == "key" && pk);
        otherKey = otherKey || (name != "key" && pk);
        kind = kind || name == "kind";
        value = value || name == "value";
        crc = crc || name == "crc";
    }
    if (rc != SQLITE_DONE) {
        *failure = failureOf(db, rc);
        return false;
    }
    if (!(key && kind && value && crc == withCrc) || otherKey) {
        *failure = {"its prefs table is missing or has other columns", SQLITE_OK};
        return false;
    }
    return true;
}

// A value of its kind, or nothing when the row holds something else.
std::optional<PrefsValue> decode(std::int64_t kind, const RawValue& raw) {
    switch (kind) {
    case kKindInt:
        if (raw.type != SQLITE_INTEGER || raw.integer < std::numeric_limits<int>::min() ||
            raw.integer > std::numeric_limits<int>::max())
            return std::nullopt;
        return PrefsValue(static_cast<int>(raw.integer));
    case kKindFloat:
        // SQLite stores a NaN as NULL.
        if (raw.type == SQLITE_NULL)
            return PrefsValue(std::numeric_limits<float>::quiet_NaN());
        if (raw.type == SQLITE_FLOAT)
            return PrefsValue(static_cast<float>(raw.real));
        if (raw.type == SQLITE_INTEGER)
            return PrefsValue(static_cast<float>(raw.integer));
        return std::nullopt;
    case kKindString:
        if (raw.type != SQLITE_TEXT && raw.type != SQLITE_BLOB)
            return std::nullopt;
        return PrefsValue(std::string(raw.bytes));
    default:
        return std::nullopt;
    }
}

// Every row, each checked against its checksum (version 2). A row that fails is damage. A
// row whose checksum holds but that holds no value of its kind (written by an older build
// or by hand) is skipped, as it always was.
void loadRows(sqlite3* db, const fs::path& file, Probe* probe) {
    const bool checked = probe->version == kSchemaVersion;
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db,
                           checked ? "SELECT key, kind, value, crc FROM prefs"
                                   : "SELECT key, kind, value FROM prefs",
                           &rc);
    std::size_t skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const std::string_view key = columnKey(stmt.get());
        const std::int64_t kind = sqlite3_column_int64(stmt.get(), 1);
        const RawValue raw = rawColumn(stmt.get(), 2);
        if (checked && (sqlite3_column_type(stmt.get(), 3) != SQLITE_INTEGER ||
                        sqlite3_column_int64(stmt.get(), 3) != rowChecksum(key, kind, raw))) {
            judge(probe, Verdict::Damaged,
                  {"the value of " + quoted(key) + " fails its checksum", SQLITE_OK});
            return;
        }
        if (std::optional<PrefsValue> value = decode(kind, raw))
            probe->rows.emplace_back(std::string(key), std::move(*value));
        else
            ++skipped;
    }
    if (rc != SQLITE_DONE) {
        readFailed(probe, failureOf(db, rc));
        return;
    }
    if (skipped > 0)
        std::cerr << "prefs: " << file.string() << ": ignored " << skipped
                  << " entries that do not hold a value of their kind\n";
}

bool readCommitNumber(sqlite3* db, Probe* probe) {
    if (probe->version != kSchemaVersion)
        return true;
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, "SELECT value FROM meta WHERE name = 'commit'", &rc);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt.get(), 0) == SQLITE_INTEGER &&
        sqlite3_column_int64(stmt.get(), 0) >= 0) {
        probe->commitNumber = sqlite3_column_int64(stmt.get(), 0);
        return true;
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE || provesDamage(rc) || (rc & 0xff) == SQLITE_ERROR)
        judge(probe, Verdict::Damaged, {"its commit number is missing", SQLITE_OK});
    else
        readFailed(probe, failureOf(db, rc));
    return false;
}

DbPtr openReadOnly(const std::string& name, int extraFlags, const char* vfs, Failure* failure) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | extraFlags, vfs);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db.get(), rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
    return db;
}

// The header fields; the first read of the file. False with the failure set when it fails.
bool readHeader(sqlite3* db, std::int64_t* appId, std::int64_t* version, std::int64_t* objects,
                Failure* failure) {
    return queryInt(db, "PRAGMA application_id", appId, failure) &&
           queryInt(db, "PRAGMA user_version", version, failure) &&
           queryInt(db, "SELECT count(*) FROM sqlite_master", objects, failure);
}

// SQLite's structural check of the whole file (pages, free list, indexes). A failure is
// damage, reported on one line without SQLite's "*** in database main ***" heading.
bool structureIsSound(sqlite3* db, Probe* probe) {
    std::string check;
    Failure failure;
    if (!queryText(db, "PRAGMA quick_check(1)", &check, &failure)) {
        readFailed(probe, failure);
        return false;
    }
    if (check == "ok")
        return true;
    constexpr std::string_view kHeading = "*** in database main ***";
    if (check.starts_with(kHeading))
        check.erase(0, kHeading.size());
    std::string line;
    for (const char ch : check) {
        if (ch != '\n' && ch != '\r')
            line += ch;
        else if (!line.empty() && !line.ends_with("; "))
            line += "; ";
    }
    while (line.ends_with("; "))
        line.resize(line.size() - 2);
    judge(probe, Verdict::Damaged, {"damaged: " + line, SQLITE_OK});
    return false;
}

// Judges an existing file and reads its values through a read-only connection, so that
// whatever it is (another program's database with a pending log, a damaged log) nothing is
// checkpointed or rolled back by us, and it can be moved aside byte for byte.
Probe probe(const fs::path& file, const char* vfs) {
    Probe out;
    Failure failure;
    DbPtr db = openReadOnly(file.string(), 0, vfs, &failure);
    std::int64_t appId = 0, objects = 0;
    bool read = db && readHeader(db.get(), &appId, &out.version, &objects, &failure);
    // A log-mode store in a folder we may not write: SQLite cannot make the shared-memory
    // file a reader needs. With no log there is nothing it would add, so the main file alone
    // is the whole store.
    const int primary = failure.rc & 0xff;
    if (!read && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) &&
        !nonEmptyFile(withSuffix(file, "-wal"))) {
        db = openReadOnly(uriOf(file), SQLITE_OPEN_URI, vfs, &failure);
        read = db && readHeader(db.get(), &appId, &out.version, &objects, &failure);
    }
    if (!read) {
        readFailed(&out, failure);
        return out;
    }
    // A zero-length file, or one left by a crash before our schema was committed. Its
    // structure is checked as a store's is: the schema would be written into it, and damage
    // in its header (a free-list pointer past the end) shows only once pages are written.
    if (appId == 0 && out.version == 0 && objects == 0) {
        if (structureIsSound(db.get(), &out))
            out.verdict = Verdict::Empty;
        return out;
    }
    if (appId != kApplicationId) {
        judge(&out, Verdict::Damaged, {"a SQLite database of another application", SQLITE_OK});
        return out;
    }
    if (out.version != kSchemaVersion && out.version != kLegacyVersion) {
        judge(&out, Verdict::Damaged,
              {"store version " + std::to_string(out.version) + ", this build reads " +
                   std::to_string(kSchemaVersion),
               SQLITE_OK});
        return out;
    }
    if (!structureIsSound(db.get(), &out))
        return out;
    if (!hasOurTable(db.get(), out.version == kSchemaVersion, &failure)) {
        readFailed(&out, failure);
        return out;
    }
    if (!readCommitNumber(db.get(), &out))
        return out;
    out.verdict = Verdict::Ours;
    loadRows(db.get(), file, &out);
    if (out.verdict != Verdict::Ours)
        out.rows.clear();
    return out;
}

// --- opening for writes --------------------------------------------------------------------

// Durability: in WAL mode with synchronous=NORMAL a commit is complete once its frames are
// written to the log, so it survives the process being killed; only a power cut can lose the
// last few commits, and none can corrupt the file. FULL would add an fsync to every frame
// that writes (milliseconds on a phone's flash). The number beside the file is written only
// once the log holding it has been synced (makeDurable), so a power cut cannot leave it
// ahead of a sound store.
bool configure(sqlite3* db, Failure* failure) {
    std::string mode;
    if (!queryText(db, "PRAGMA journal_mode = WAL", &mode, failure))
        return false;
    if (mode != "wal")
        std::cerr << "prefs: the file system refused WAL mode; using " << mode << '\n';
    const std::string pragmas = "PRAGMA synchronous = NORMAL; PRAGMA journal_size_limit = " +
                                std::to_string(kLogSizeLimit) + ";";
    const int rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *failure = failureOf(db, rc);
        return false;
    }
    sqlite3_wal_autocheckpoint(db, kCheckpointPages);
    return true;
}

DbPtr openReadWrite(const fs::path& file, bool create, const char* vfs, Failure* failure) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, vfs);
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

bool exec(sqlite3* db, const std::string& sql, Failure* failure) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    *failure = failureOf(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

const std::string kMetaTable = "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value)"
                               " WITHOUT ROWID;"
                               "INSERT INTO meta VALUES('commit', 0);";

std::string versionPragmas() {
    return "PRAGMA application_id = " + std::to_string(kApplicationId) +
           "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
}

bool createSchema(sqlite3* db, Failure* failure) {
    return exec(db,
                "BEGIN IMMEDIATE;" + versionPragmas() +
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                    " kind INTEGER NOT NULL, value, crc INTEGER) WITHOUT ROWID;" +
                    kMetaTable + "COMMIT;",
                failure);
}

// A version-1 store gains its checksums and commit number in one transaction. Every row is
// given the checksum of what it holds now, including rows skipped on load.
bool upgrade(sqlite3* db, Failure* failure) {
    if (!exec(db, "BEGIN IMMEDIATE; ALTER TABLE prefs ADD COLUMN crc INTEGER;" + kMetaTable,
              failure))
        return false;
    int rc = SQLITE_OK;
    StmtPtr select = prepare(db, "SELECT key, kind, value FROM prefs", &rc);
    StmtPtr update =
        rc == SQLITE_OK ? prepare(db, "UPDATE prefs SET crc = ?1 WHERE key = ?2", &rc) : nullptr;
    while (rc == SQLITE_OK && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const std::string_view key = columnKey(select.get());
        const std::uint32_t crc =
            rowChecksum(key, sqlite3_column_int64(select.get(), 1), rawColumn(select.get(), 2));
        sqlite3_bind_int64(update.get(), 1, crc);
        sqlite3_bind_text(update.get(), 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = sqlite3_step(update.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        sqlite3_reset(update.get());
    }
    if (rc != SQLITE_DONE) {
        *failure = failureOf(db, rc);
        select.reset();
        update.reset();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    select.reset();
    update.reset();
    return exec(db, versionPragmas() + "COMMIT;", failure);
}

void removeStoreFiles(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (std::string_view suffix : kCompanions)
        fs::remove(withSuffix(file, suffix), ec);
}

// A new store is made under a name of its own and renamed into place once whole, so another
// process never sees a half-made one at the store's name. Never over a file that appeared
// meanwhile: that one is opened instead.
bool createAside(const fs::path& file, const char* vfs, Failure* failure) {
    const fs::path temp = withSuffix(file, "-new");
    removeStoreFiles(temp); // left by a process killed while making a store
    {
        DbPtr db = openReadWrite(temp, true, vfs, failure);
        if (!db || !createSchema(db.get(), failure)) {
            db.reset();
            removeStoreFiles(temp);
            return false;
        }
    } // the last connection's close copies the log into the file and removes it
    if (nonEmptyFile(withSuffix(temp, "-wal"))) {
        *failure = {"cannot finish the new store's file", SQLITE_IOERR};
        removeStoreFiles(temp);
        return false;
    }
    std::error_code ec;
    fs::remove(withSuffix(temp, "-shm"), ec);
    fs::remove(withSuffix(temp, "-wal"), ec);
    int rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a hard link refuses an existing name too.
        rc = ::link(temp.c_str(), file.c_str());
        if (rc == 0 || errno == EEXIST)
            fs::remove(temp, ec);
    }
    if (rc != 0 && errno != EEXIST) {
        *failure = {std::string("cannot put the new store in place: ") + std::strerror(errno),
                    SQLITE_CANTOPEN};
        removeStoreFiles(temp);
        return false;
    }
    removeStoreFiles(temp);
    // The rename itself survives a power cut only once the folder is synced.
    const int dir = ::open(file.has_parent_path() ? file.parent_path().c_str() : ".",
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

PrefsDb::Opened refused(PrefsStatus status, std::string problem,
                        std::vector<std::pair<std::string, PrefsValue>> rows = {}) {
    PrefsDb::Opened out;
    out.status = status;
    out.problem = std::move(problem);
    out.rows = std::move(rows);
    return out;
}

} // namespace

std::uint32_t prefsChecksum(std::string_view key, const PrefsValue& value) {
    return rowChecksum(key, static_cast<std::int64_t>(value.index()) + kKindInt, rawOf(value));
}

std::optional<std::string> prefsPathProblem(const fs::path& file) {
    if (std::optional<std::string> problem = notARegularFile(file))
        return problem;
    for (std::string_view suffix : kCompanions) {
        if (std::optional<std::string> problem = notARegularFile(withSuffix(file, suffix)))
            return "its " + std::string(suffix.substr(1)) + " file is " + *problem;
    }
    return std::nullopt;
}

PrefsDb::Opened PrefsDb::open(const fs::path& file, const char* vfs) {
    if (std::optional<std::string> problem = prefsPathProblem(file))
        return refused(PrefsStatus::NotAFile, *problem);
    Failure failure;
    if (!existsAtAll(file)) {
        if (file.has_parent_path()) {
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            if (ec)
                return refused(PrefsStatus::Unavailable, "cannot create " +
                                                             file.parent_path().string() + ": " +
                                                             ec.message());
        }
        if (!createAside(file, vfs, &failure))
            return refused(PrefsStatus::Unavailable, failure.reason);
        if (std::optional<std::string> problem = prefsPathProblem(file))
            return refused(PrefsStatus::NotAFile, *problem);
    }
    // Read before the file: the number beside it is written after each commit, so read first
    // it can never be ahead of a sound store.
    const Sidecar made = readSidecar(file);
    Probe found = probe(file, vfs);
    if (found.verdict == Verdict::Damaged)
        return refused(PrefsStatus::Replaced, found.failure.reason);
    if (found.verdict == Verdict::Unreadable)
        return refused(PrefsStatus::Unavailable, found.failure.reason);
    // An empty file too: a log SQLite discards whole can leave nothing else.
    if (made.number && *made.number > found.commitNumber)
        return refused(PrefsStatus::Replaced, "its log lost commits: it holds commit " +
                                                  std::to_string(found.commitNumber) + " of " +
                                                  std::to_string(*made.number) + " made");
    if (std::optional<std::string> lost = logLosesCommits(file))
        return refused(PrefsStatus::Replaced, *lost);
    // From here on the file is known good: no failure to write it makes it damaged.
    const auto cannotWrite = [&](const Failure& f) {
        return refused(PrefsStatus::ReadOnly, f.reason, std::move(found.rows));
    };
    DbPtr db = openReadWrite(file, false, vfs, &failure);
    if (!db)
        return cannotWrite(failure);
    if (found.verdict == Verdict::Empty && !createSchema(db.get(), &failure))
        return cannotWrite(failure);
    if (found.verdict == Verdict::Ours && found.version == kLegacyVersion &&
        !upgrade(db.get(), &failure))
        return cannotWrite(failure);
    std::unique_ptr<PrefsDb> opened(new PrefsDb(db.release(), file, found.commitNumber));
    if (!opened->prepareAll())
        return cannotWrite({sqlite3_errmsg(opened->db_), SQLITE_ERROR});
    sqlite3_busy_timeout(opened->db_, kCommitBusyMs);
    // A number beside the file that is damaged, of an older form, or behind (the process was
    // killed between a commit and its sync) is written afresh.
    if (found.verdict != Verdict::Empty && made.checked && made.number == found.commitNumber)
        opened->recordedNumber_ = found.commitNumber;
    else
        opened->makeDurable();
    Opened out;
    out.db = std::move(opened);
    out.rows = std::move(found.rows);
    if (!made.damage.empty())
        out.notice = "its " + std::string(kCommitSuffix.substr(1)) + " file was damaged, " +
                     made.damage + "; the store itself is sound and its commit number was " +
                     "written again";
    return out;
}

PrefsDb::~PrefsDb() {
    makeDurable();
    for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, erase_, count_})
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
           prep("INSERT OR REPLACE INTO prefs(key, kind, value, crc) VALUES(?1, ?2, ?3, ?4)",
                &upsert_) &&
           prep("DELETE FROM prefs WHERE key = ?1", &erase_) &&
           prep("UPDATE meta SET value = value + 1 WHERE name = 'commit' RETURNING value", &count_);
}

bool PrefsDb::run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Kept before the reset and any rollback, which replace SQLite's message.
    if (rc != SQLITE_DONE)
        lastError_ = errorText(db_);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool PrefsDb::begin() {
    return run(begin_);
}

bool PrefsDb::commit() {
    // Counted in the database, so that two processes sharing the file never reuse a number.
    int rc = sqlite3_step(count_);
    const std::int64_t number = rc == SQLITE_ROW ? sqlite3_column_int64(count_, 0) : -1;
    if (rc == SQLITE_ROW)
        rc = sqlite3_step(count_);
    if (rc != SQLITE_DONE)
        lastError_ = errorText(db_);
    sqlite3_reset(count_);
    if (rc != SQLITE_DONE || number < 0 || !run(commit_))
        return false;
    commitNumber_ = number;
    return true;
}

bool PrefsDb::makeDurable() {
    if (recordedNumber_ == commitNumber_)
        return true;
    sqlite3_file* log = nullptr;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    // Without a log (another journal mode) every commit was synced already.
    const int rc = log && log->pMethods ? log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) : SQLITE_OK;
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errstr(rc);
        return false;
    }
    recordCommitNumber();
    return true;
}

void PrefsDb::rollback() {
    if (!sqlite3_get_autocommit(db_))
        run(rollback_);
}

bool PrefsDb::checkpoint() {
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    // A checkpoint syncs the log before it copies it.
    recordCommitNumber();
    return true;
}

// Written in place at a fixed width with one write, so an interrupted write cannot leave a
// shorter number. It guards the store and holds no progress: failing to write it is said once
// and otherwise ignored.
void PrefsDb::recordCommitNumber() {
    const std::string text = sidecarText(commitNumber_);
    const fs::path sidecar = withSuffix(file_, kCommitSuffix);
    const int fd = ::open(sidecar.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
        ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
    if (fd >= 0)
        ::close(fd);
    if (written)
        recordedNumber_ = commitNumber_;
    if (!written && !sidecarFailing_)
        std::cerr << "prefs: cannot write " << sidecar.string()
                  << "; a damaged log will not be detected\n";
    sidecarFailing_ = !written;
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
    sqlite3_bind_int64(upsert_, 4, prefsChecksum(key, value));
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
    // A store whose main file is gone still has its side files moved, under the same names.
    if (existsAtAll(file))
        fs::rename(file, target, ec);
    if (ec) {
        *error = ec.message();
        return {};
    }
    // A log left behind would be replayed into the fresh file at the old name.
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
