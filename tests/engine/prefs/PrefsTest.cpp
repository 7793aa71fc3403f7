/*
 * Runs a key-value store through its own calls, then checks the result from outside: by reopening
 * the file, through a second SQLite connection, or by reading the bytes of the log. Most file
 * tests put a store in a fresh temporary directory, let a commit or the end of an inner scope
 * write it out, and read it back with a new handle, so those scopes are part of the test. The
 * damaged-file cases share one parameterised test: a table supplies functions that build an
 * unusable file, and the test checks how the store sets it aside and starts again. The crash test
 * forks a writer, kills it between or during commits, and compares the file with the frames the
 * writer had reported through a pipe.
 */
#include "engine/prefs/Prefs.h"

#include "PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::plus;
using testing::RawDb;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Transactions recorded in a WAL file: frames of the current WAL generation (their salts
// match the header's) that carry a database size, which only a commit frame does.
int walCommits(const fs::path& wal) {
    // Works on one snapshot of the log, so the store may stay open meanwhile. Expected counts are
    // exact only if the caller knows what the log held before, which is why the tests that use
    // this close a first store to empty it.
    const std::string bytes = readBytes(wal);
    // Log numbers are big-endian: bytes 00 00 10 00 give 4096. The cast to unsigned char stops a
    // byte of 0x80 or more from being sign-extended over the bits already gathered. Nothing here
    // checks the range, so callers must know that four bytes exist at the offset.
    const auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    // Must come before the first header read: an empty log has no header and counts as no commits.
    if (bytes.size() < 32)
        return 0;
    // A frame is a 24-byte header and one page, whose size stands at offset 8 of the log. With
    // 4096-byte pages a frame takes 4120 bytes, so frames start at 32, 4152, 8272 and so on.
    const std::size_t frameSize = 24 + be32(8);
    int commits = 0;
    // Only frames that fit whole are looked at, which keeps the reads below in range and leaves
    // out a tail cut short.
    for (std::size_t at = 32; at + frameSize <= bytes.size(); at += frameSize) {
        // When SQLite restarts a log it writes new salts and overwrites from the front, so older
        // frames can remain behind the new ones. The first frame with other salts ends the current
        // generation; counting on would add commits from before the checkpoint.
        if (be32(at + 8) != be32(16) || be32(at + 12) != be32(20))
            break;
        // A transaction that touches three pages writes three frames, and only the last has a
        // nonzero size here, so it counts once.
        if (be32(at + 4) != 0)
            ++commits;
    }
    return commits;
}

// --- values and types ----------------------------------------------------------------------

void storeOneOfEach(Prefs& prefs) {
    // Leaves the values queued; the caller decides whether a commit or a close writes them. 1.25
    // has an exact binary form, so the readers can compare it with plain equality.
    prefs.setInt("int", 42);
    prefs.setFloat("float", 1.25f);
    prefs.setString("string", "hello");
}

// Reads of every kind of every key: wrong kinds and absent keys give the default.
void expectTypedReads(const Prefs& prefs) {
    // The three expected columns are what each getter returns when called with the defaults -7,
    // 2.5 and "def". A default in a column therefore means the key is absent or holds another
    // kind.
    struct Case {
        const char* key;
        bool has;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The defaults differ from what a conversion would give: if the int 42 were readable as a
    // float, the result would be 42 and not 2.5.
    const Case cases[] = {
        {"int", true, 42, 2.5f, "def"},      {"float", true, -7, 1.25f, "def"},
        {"string", true, -7, 2.5f, "hello"}, {"absent", false, -7, 2.5f, "def"},
        {"Int", false, -7, 2.5f, "def"}, // keys are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.hasKey(c.key), c.has);
        EXPECT_EQ(prefs.getInt(c.key, -7), c.asInt);
        EXPECT_EQ(prefs.getFloat(c.key, 2.5f), c.asFloat);
        EXPECT_EQ(prefs.getString(c.key, "def"), c.asString);
    }
    // With no default passed, a missing string reads as empty.
    EXPECT_EQ(prefs.getString("absent"), "");
}

TEST(PrefsValues, AValueReadsBackOnlyAsTheKindItWasStoredAs) {
    Prefs prefs = Prefs::inMemory();
    storeOneOfEach(prefs);
    prefs.commit();
    expectTypedReads(prefs);
    // The commit above emptied the queue, so anything counted here could only have come from the
    // reads.
    EXPECT_EQ(prefs.pendingWrites(), 0u) << "reads and defaults never queue a write";
}

TEST(PrefsValues, KindsAndDefaultsAreTheSameAfterReopeningTheFile) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        Prefs prefs = Prefs::openFile(file);
        storeOneOfEach(prefs);
        prefs.commit();
    }
    std::string report;
    // The inner scope has closed the first store, so these values come from the file and not from
    // a shared image.
    const Prefs prefs = Prefs::openFile(file, &report);
    EXPECT_EQ(report, "");
    expectTypedReads(prefs);
}

TEST(PrefsValues, ExtremeValuesAndAwkwardKeysSurviveTheFile) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // The s suffix on the key with an inner zero byte matters: a plain literal would be cut at
    // that byte, become "nul" and clash with the next row.
    const std::pair<std::string, int> ints[] = {
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"", 0}, // the empty key
        {"'; DROP TABLE prefs; --", -1},
        {"nul\0inside"s, 5},
        {"nul", 6}, // must not collide with the key above
        {"Score", 1},
        {"score", 2},
    };
    const std::pair<std::string, float> floats[] = {
        {"tenth", 0.1f},
        {"negativeZero", -0.0f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
    };
    const std::pair<std::string, std::string> strings[] = {
        {"empty", ""},
        {"binary", "a\0b\xff\x01"s},
        {"ключ", "Zürich 東京"},
        {"long", std::string(100000, 'x')},
        {"quote\"d", "it's \"quoted\""},
    };
    {
        Prefs prefs = Prefs::openFile(file);
        for (const auto& [k, v] : ints)
            prefs.setInt(k, v);
        for (const auto& [k, v] : floats)
            prefs.setFloat(k, v);
        for (const auto& [k, v] : strings)
            prefs.setString(k, v);
    } // closing commits
    // The defaults used below, 99 and "?", are not among the stored values, so a lost key cannot
    // pass for a kept one.
    const Prefs prefs = Prefs::openFile(file);
    for (const auto& [k, v] : ints)
        EXPECT_EQ(prefs.getInt(k, 99), v) << k;
    for (const auto& [k, v] : floats) {
        const float got = prefs.getFloat(k, 99.f);
        // NaN is unequal to itself, so it gets its own check. The other floats are compared by
        // their bits, because 0.0 and -0.0 compare equal and a lost sign would go unnoticed.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(got)) << k;
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(v)) << k;
    }
    for (const auto& [k, v] : strings)
        EXPECT_EQ(prefs.getString(k, "?"), v) << k;
    RawDb raw(file);
    // Counts rows to catch keys that were merged or split on the way: 8 ints, 7 floats and 5
    // strings must make 20.
    EXPECT_EQ(raw.count("SELECT count(*) FROM prefs"),
              std::ssize(ints) + std::ssize(floats) + std::ssize(strings));
}

TEST(PrefsValues, StoringAnotherKindUnderAKeyReplacesIt) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        Prefs prefs = Prefs::openFile(file);
        prefs.setInt("level", 3);
        // Committing between the two sets puts an int row in the file first, so the string has to
        // replace a stored row and not just a queued change.
        prefs.commit();
        prefs.setString("level", "three");
        // The new kind applies to reads at once, before anything is committed.
        EXPECT_EQ(prefs.getInt("level", -1), -1);
    }
    const Prefs prefs = Prefs::openFile(file);
    EXPECT_EQ(prefs.getInt("level", -1), -1);
    EXPECT_EQ(prefs.getString("level"), "three");
}

// --- the write queue -----------------------------------------------------------------------

TEST(PrefsQueue, AKeyChangedManyTimesInAFrameIsOneWrite) {
    Prefs prefs = Prefs::inMemory();
    prefs.setInt("a", 1);
    prefs.setInt("a", 2);
    prefs.setFloat("a", 2.f);
    prefs.setString("b", "x");
    // Three changes to "a" and one to "b" make 2 pending writes: the queue counts keys, not calls,
    // even when the kind changes in between.
    EXPECT_EQ(prefs.pendingWrites(), 2u);
    prefs.commit();
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    EXPECT_EQ(prefs.getFloat("a", 0.f), 2.f) << "an in-memory commit keeps the values";
}

TEST(PrefsQueue, SettingTheValueAlreadyHeldQueuesNothing) {
    Prefs prefs = Prefs::inMemory();
    prefs.setInt("i", 1);
    prefs.setFloat("f", 0.f);
    prefs.setString("s", "x");
    // Empties the queue, so the count after the repeated sets measures those alone.
    prefs.commit();
    prefs.setInt("i", 1);
    prefs.setFloat("f", 0.f);
    prefs.setString("s", "x");
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    // Equality of floats is not enough to skip a write: with it, the change from 0 to -0 would be
    // dropped and the count below would be 1.
    prefs.setFloat("f", -0.f); // a different value, though it compares equal
    prefs.setFloat("i", 1.f);  // a different kind
    EXPECT_EQ(prefs.pendingWrites(), 2u);
}

TEST(PrefsQueue, DeletingRemovesTheKeyNowAndFromTheFileOnCommit) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        Prefs prefs = Prefs::openFile(file);
        prefs.setInt("kept", 1);
        prefs.setInt("gone", 2);
        prefs.commit();
        prefs.deleteKey("gone");
        // The deletion shows in reads straight away, while the row stays in the file until the
        // commit.
        EXPECT_FALSE(prefs.hasKey("gone"));
        EXPECT_EQ(prefs.getInt("gone", -1), -1);
        // The one pending write is the deletion itself, since the commit before it emptied the
        // queue.
        EXPECT_EQ(prefs.pendingWrites(), 1u);
        // Deleting a key that is not held must not queue a write, so the count stays at 1.
        prefs.deleteKey("never there");
        EXPECT_EQ(prefs.pendingWrites(), 1u);
        // Covers a key whose set and delete meet in the same queue: when the scope closes the
        // store, the set must not reach the file.
        prefs.setString("brief", "set and deleted before any commit");
        prefs.deleteKey("brief");
    }
    const Prefs prefs = Prefs::openFile(file);
    EXPECT_TRUE(prefs.hasKey("kept"));
    EXPECT_FALSE(prefs.hasKey("gone"));
    EXPECT_FALSE(prefs.hasKey("brief"));
}

TEST(PrefsQueue, ChangesReachTheFileOnlyAtCommitAndAllInOneTransaction) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // Without this first open and close, the commits that create the schema would still be in the
    // log and the counts below would not start from 0.
    Prefs::openFile(file).close(); // the schema, checkpointed away on close
    Prefs prefs = Prefs::openFile(file);
    // A separate connection sees only committed data, so it tells what is in the file apart from
    // what the store holds in memory.
    RawDb other(file);
    // Not "k" + std::to_string(i): GCC 12 raises a false -Wrestrict on it (PR105651).
    for (int i = 0; i < 50; ++i)
        prefs.setInt(std::string("k").append(std::to_string(i)), i);
    prefs.setString("name", "x");
    EXPECT_EQ(other.count("SELECT count(*) FROM prefs"), 0);
    EXPECT_EQ(walCommits(plus(file, "-wal")), 0);
    prefs.commit();
    // 50 numbered keys and the name give 51 rows, and the log must have grown by a single commit
    // for all of them.
    EXPECT_EQ(other.count("SELECT count(*) FROM prefs"), 51);
    EXPECT_EQ(walCommits(plus(file, "-wal")), 1);
    prefs.commit(); // nothing queued: no empty transaction either
    EXPECT_EQ(walCommits(plus(file, "-wal")), 1);
}

// A reward's claim and its coins: held commits keep everything queued (reads see it), then the
// release or the end of the hold writes it all in one transaction; close() never leaves a
// held change behind.
TEST(PrefsQueue, HeldCommitsWriteChangesThatBelongTogetherInOneTransaction) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    Prefs::openFile(file).close();
    Prefs prefs = Prefs::openFile(file);
    RawDb other(file);
    // The hold is counted in commit calls: each commit made while it runs uses up one and writes
    // nothing.
    prefs.holdCommits(100);
    prefs.setInt("claim", 1);
    prefs.commit();       // the frame of the claim
    // If this call replaced the longer hold, the three commits that follow would outlast it, the
    // claim would be written, and the row count below would be 1 and not 0.
    prefs.holdCommits(2); // a shorter hold does not cut the longer one short
    prefs.commit();
    prefs.commit();
    prefs.commit();
    EXPECT_EQ(prefs.getInt("claim", 0), 1);
    EXPECT_EQ(other.count("SELECT count(*) FROM prefs"), 0) << "written while held";
    // Queued beside the claim that the hold kept back, so both leave in the next transaction.
    prefs.setInt("coins", 100); // the count-up's last step
    prefs.releaseCommits();
    EXPECT_FALSE(prefs.commitsHeld());
    prefs.commit();
    EXPECT_EQ(other.count("SELECT count(*) FROM prefs"), 2);
    EXPECT_EQ(walCommits(plus(file, "-wal")), 1) << "the claim and the coins in one commit";

    // A hold nobody releases runs out; one still running at close is written all the same.
    prefs.holdCommits(2);
    // With a hold of 2, the first two commits below write nothing and the third writes, taking the
    // log from 1 commit to 2.
    prefs.setInt("coins", 200);
    prefs.commit();
    prefs.commit();
    EXPECT_EQ(walCommits(plus(file, "-wal")), 1);
    prefs.commit();
    EXPECT_EQ(walCommits(plus(file, "-wal")), 2);
    prefs.holdCommits(100);
    prefs.setInt("coins", 300);
    // Here no commit has used up any of the hold, so only the close can have written the 300 that
    // the reopened store reads.
    prefs.close();
    EXPECT_EQ(Prefs::openFile(file).getInt("coins", 0), 300);
}

TEST(PrefsQueue, AFailedCommitIsReportedOnceAndRetriedWithTheSameChanges) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    Prefs prefs = Prefs::openFile(file);
    RawDb other(file);
    // BEGIN IMMEDIATE takes the write lock at once and keeps it until the ROLLBACK below, so the
    // store's commits fail as locked. The inserted row goes away with the rollback.
    other.exec(
        "BEGIN IMMEDIATE; INSERT INTO prefs(key, kind, value) VALUES('other', 1, 1);"); // holds the
                                                                                        // lock
    prefs.setInt("a", 1);
    prefs.setString("b", "x");
    ::testing::internal::CaptureStderr();
    // Two failing commits in a row: the log text compared below must hold the message once, not
    // twice.
    prefs.commit();
    prefs.commit();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // A failed commit gives nothing up: both changes stay queued for the next attempt.
    EXPECT_EQ(prefs.pendingWrites(), 2u);
    EXPECT_EQ(log, "prefs: cannot save 2 changes to " + file.string() +
                       " (database is locked); will retry every frame\n");
    // Frees the lock; the next commit then writes the same two changes without their being set
    // again.
    other.exec("ROLLBACK");
    prefs.commit();
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    EXPECT_EQ(other.count("SELECT count(*) FROM prefs WHERE key IN ('a', 'b')"), 2);
}

// --- opening, closing, moving --------------------------------------------------------------

TEST(PrefsFile, OpeningCreatesDirectoriesAndCloseCommitsOnceOnly) {
    TempDir dir;
    const fs::path file = dir.path() / "a" / "b" / "prefs.db";
    Prefs prefs = Prefs::openFile(file);
    EXPECT_TRUE(fs::exists(file));
    // Left uncommitted on purpose of the test: the first close has to write it, and the second
    // must find nothing more to do.
    prefs.setInt("coins", 10);
    prefs.close();
    prefs.close();
    EXPECT_EQ(prefs.getInt("coins", 0), 10) << "a closed store still reads its image";
    // A closed store still takes changes in memory, but it has let go of its file, so the last
    // close writes nothing and the file keeps 10.
    prefs.setInt("coins", 11); // not saved any more
    prefs.close();
    EXPECT_EQ(Prefs::openFile(file).getInt("coins", 0), 10);
}

TEST(PrefsFile, AMovedStoreKeepsItsFileAndQueue) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    Prefs first = Prefs::openFile(file);
    first.setInt("a", 1);
    // Move construction hands over the queue as well as the file: the pending "a" must be counted
    // in the new object.
    Prefs second = std::move(first);
    EXPECT_EQ(second.pendingWrites(), 1u);
    second.setInt("b", 2);
    second.commit();
    Prefs third = Prefs::inMemory();
    third = std::move(second);
    third.setInt("c", 3);
    // Assigning over a store that owns a file has to close that file first; otherwise the queued
    // "c" would be lost.
    third = Prefs::inMemory(); // closing the file store it held commits "c"
    const Prefs reopened = Prefs::openFile(file);
    // The values 1, 2 and 3 add up to 6 only if all three survived; a missing one leaves at most
    // 5.
    EXPECT_EQ(reopened.getInt("a", 0) + reopened.getInt("b", 0) + reopened.getInt("c", 0), 6);
}

TEST(PrefsFile, AnEmptyFileIsTakenAsANewStore) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    writeBytes(file, "");
    // Starts with text in it to show that a successful open resets the report and does not merely
    // leave it alone.
    std::string report = "stale";
    {
        Prefs prefs = Prefs::openFile(file, &report);
        prefs.setInt("a", 1);
    }
    EXPECT_EQ(report, "");
    // A zero-length file counts as new, not as damaged, so nothing may be moved aside.
    EXPECT_FALSE(fs::exists(plus(file, ".damaged-1")));
    EXPECT_EQ(Prefs::openFile(file).getInt("a", 0), 1);
}

// A store as the first build wrote it: no checksums, no commit number.
void makeLegacyStore(const fs::path& file, const std::string& rows) {
    // The rows are pasted into the statement as SQL, so the caller passes complete tuples and the
    // closing semicolon. The table has no crc column and there is no meta table, which is what an
    // upgrade has to add.
    RawDb raw(file);
    raw.exec("PRAGMA journal_mode = WAL; PRAGMA application_id = 1349669734;"
             " PRAGMA user_version = 1; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
             " kind INTEGER NOT NULL, value) WITHOUT ROWID; INSERT INTO prefs VALUES " +
             rows);
}

TEST(PrefsFile, AnOlderStoreOpensWithItsValuesAndGainsChecksums) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // The first three rows are sound. The other four are unreadable, each in its own way: a kind
    // with no meaning, text under the int kind, 5000000000 above the int limit of 2147483647, and
    // a number under the string kind.
    makeLegacyStore(file, "('Coins', 1, 1200), ('MusicVolume', 2, 0.5), ('name', 3, 'ann'),"
                          " ('unknownKind', 9, 1), ('intAsText', 1, 'one'),"
                          " ('intTooWide', 1, 5000000000), ('stringAsNumber', 3, 4);");
    // The first pass opens the old layout and the second the upgraded one. Both must ignore the
    // same four rows and give the same values.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "upgrading" : "upgraded");
        std::string report;
        ::testing::internal::CaptureStderr();
        const Prefs prefs = Prefs::openFile(file, &report);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(report, "");
        EXPECT_NE(log.find("ignored 4 entries"), std::string::npos) << log;
        EXPECT_EQ(prefs.getInt("Coins", 0), 1200);
        EXPECT_EQ(prefs.getFloat("MusicVolume", 0.f), 0.5f);
        EXPECT_EQ(prefs.getString("name"), "ann");
        for (const char* key : {"unknownKind", "intAsText", "intTooWide", "stringAsNumber"})
            EXPECT_FALSE(prefs.hasKey(key)) << key;
    }
    RawDb raw(file);
    EXPECT_EQ(raw.count("PRAGMA user_version"), 2);
    // The ignored rows must have a checksum too, or a later open could take them for damage.
    EXPECT_EQ(raw.count("SELECT count(*) FROM prefs WHERE crc IS NULL"), 0);
    EXPECT_EQ(raw.count("SELECT count(*) FROM prefs"), 7) << "unreadable rows are kept";
}

TEST(PrefsFile, APlaceWhereNoFileCanBeMadeFallsBackToMemoryWithAReport) {
    TempDir dir;
    writeBytes(dir.path() / "plain", "not a directory");
    // A regular file stands where a directory is needed, so creating the path fails whatever the
    // user's permissions.
    const fs::path file = dir.path() / "plain" / "prefs.db";
    std::string report;
    Prefs prefs = Prefs::openFile(file, &report);
    // rfind with start 0 can only match at the beginning, so this is a prefix test; the text after
    // it comes from the system and is not pinned.
    EXPECT_EQ(report.rfind("prefs: cannot use " + file.string() + " (cannot create ", 0), 0u)
        << report;
    EXPECT_TRUE(report.ends_with("; running without saving")) << report;
    prefs.setInt("a", 1);
    prefs.commit();
    EXPECT_EQ(prefs.getInt("a", 0), 1);
    EXPECT_EQ(readBytes(dir.path() / "plain"), "not a directory");
}

TEST(PrefsFile, DefaultFileFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An XDG value that is unset, empty or relative is passed over in favour of the home
    // directory. With neither variable set the result is a path relative to the working directory.
    const Case cases[] = {
        {"/data", "/home/u", "/data/pursuit/prefs.db"},
        {nullptr, "/home/u", "/home/u/.local/share/pursuit/prefs.db"},
        {"", "/home/u", "/home/u/.local/share/pursuit/prefs.db"},
        {"relative", "/home/u", "/home/u/.local/share/pursuit/prefs.db"},
        {nullptr, nullptr, "pursuit/prefs.db"},
    };
    // The message replaces a null xdg with a word, since streaming a null char pointer is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(Prefs::defaultFileFrom(c.xdg, c.home), fs::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)");
}

// --- damaged and foreign files -------------------------------------------------------------

struct DamagedCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // A plain function pointer: named functions fit, and so do lambdas as long as they capture
    // nothing.
    void (*make)(const fs::path& file);
    // Matched as the start of the reason in the report, so it may stop before a part that varies,
    // such as a commit number. An entry that ends with the closing bracket pins the whole reason.
    const char* reason;
};

// GoogleTest finds this by its name and argument types. Without it, a failing case would be
// printed as raw bytes, mostly pointer values.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

void makeForeign(const fs::path& file) {
    RawDb raw(file);
    raw.exec("CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ann'), ('bob');");
}

// Another program's WAL database, closed without a checkpoint: half its data is in -wal.
void makeForeignWithWal(const fs::path& file) {
    RawDb raw(file);
    raw.exec("PRAGMA journal_mode=WAL; CREATE TABLE users(name TEXT);"
             " INSERT INTO users VALUES('ann'), ('bob');");
    // Has to be set before the connection closes at the end of this scope; by default the last
    // close would copy the log into the main file and delete it.
    sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void makeFutureVersion(const fs::path& file) {
    Prefs::openFile(file).close();
    // The store is closed first, and the temporary connection ends with the statement, so the
    // changed version is in the file before the test opens it.
    RawDb(file).exec("PRAGMA user_version = 7");
}

void makeMissingTable(const fs::path& file) {
    Prefs::openFile(file).close();
    RawDb(file).exec("DROP TABLE prefs");
}

// A store closed cleanly (everything in the main file) with a few values.
void makeStore(const fs::path& file) {
    // No explicit commit: the destructor writes both values. The marker is a distinctive text that
    // can be searched for in the raw file.
    Prefs prefs = Prefs::openFile(file);
    prefs.setInt("coins", 120);
    prefs.setString("marker", "progress-marker-ABCDEFGH");
}

void makeChangedValue(const fs::path& file) {
    makeStore(file);
    // Plain SQL changes the value but not the checksum stored with it, so the two no longer agree.
    RawDb(file).exec("UPDATE prefs SET value = 999 WHERE key = 'coins'");
}

// One bit of a stored value flipped in the file: its structure stays sound.
void makeBitFlipInValue(const fs::path& file) {
    makeStore(file);
    std::string bytes = readBytes(file);
    // Short text is stored byte for byte, so the end of the marker can be found in the file.
    // Flipping 0x04 at offset 3 turns D (0x44) into @ (0x40): still valid text, and only the
    // checksum can tell.
    const std::size_t at = bytes.find("ABCDEFGH");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] ^= 0x04;
    writeBytes(file, bytes);
}

void makeNoCommitNumber(const fs::path& file) {
    makeStore(file);
    // The values and their checksums stay intact; only the record of the last commit goes.
    RawDb(file).exec("DELETE FROM meta");
}

// The files of a store as a crash leaves them, after `frames` commits: copied while it is
// open, so the commits since the last checkpoint are in the log only.
void makeCrashImage(const fs::path& file, int frames) {
    // The live store works under another name, so closing it at the end of this function changes
    // its own files and not the copies.
    const fs::path live = plus(file, ".live");
    Prefs prefs = Prefs::openFile(live);
    // For 6 frames, the commit of frame 5 is made durable and that of frame 6 is not. The record
    // beside the file is what lets a later open notice that the log ends too early.
    for (int f = 1; f <= frames; ++f) {
        prefs.setInt("frame", f);
        prefs.setString("note", "frame " + std::to_string(f));
        prefs.commit();
        if (f == frames - 1)
            prefs.makeDurable(); // the last commit but one is recorded beside the file
    }
    // Runs while the store is still open; after a close the commits would already be in the main
    // file. The shared-memory file is left out because SQLite rebuilds it from the log.
    for (const char* suffix : {"", "-wal", "-commit"})
        fs::copy_file(plus(live, suffix), plus(file, suffix));
}

// A frame of the log damaged in the middle: SQLite replays the log only up to it.
void makeDamagedLogFrame(const fs::path& file) {
    makeCrashImage(file, 6);
    std::string wal = readBytes(plus(file, "-wal"));
    // One changed bit breaks that frame's checksum, and the frames after it are dropped with it.
    // The spot must lie before the end of the durable commit: losing only later commits is what an
    // ordinary crash may do.
    wal[wal.size() * 2 / 3] ^= 0x10;
    writeBytes(plus(file, "-wal"), wal);
}

// The log's header damaged: SQLite ignores the whole log.
void makeDamagedLogHeader(const fs::path& file) {
    makeCrashImage(file, 3);
    std::string wal = readBytes(plus(file, "-wal"));
    // The header has its own checksum, which this byte no longer fits, so not one of the 3 commits
    // is replayed.
    wal[17] ^= 0x01; // a salt byte
    writeBytes(plus(file, "-wal"), wal);
}

// The header's free-list pointer set past the end of the file, with no free pages counted:
// SQLite reads such a file without complaint until a write takes a page from the free list.
void pointFreeListPastTheEnd(const fs::path& file) {
    std::string bytes = readBytes(file);
    // The database header is 100 bytes long; a shorter file has no field here to overwrite.
    ASSERT_GE(bytes.size(), 100u);
    // Offset 32 holds the first free-list page as a big-endian number: 00 0f 00 00 is 983040, the
    // page named in the expected reports. The explicit length 4 is needed because the text begins
    // with a zero byte, and equal lengths keep the rest of the file in place.
    bytes.replace(32, 4, std::string("\x00\x0f\x00\x00", 4));
    writeBytes(file, bytes);
}

// A file with no schema yet, as a crash before the store's first commit leaves it.
void makeBlankWithBadFreeList(const fs::path& file) {
    // Switching the journal mode makes SQLite write a first page, so there is a header to patch
    // although no table exists.
    RawDb(file).exec("PRAGMA journal_mode = WAL");
    pointFreeListPastTheEnd(file);
}

void makeStoreWithBadFreeList(const fs::path& file) {
    // The store must be closed before the patch, or its own writes could put the header back.
    makeStore(file);
    pointFreeListPastTheEnd(file);
}

const DamagedCase kDamaged[] = {
    {"garbage",
     [](const fs::path& f) {
         std::string bytes(8192, '\0');
         // A fixed pattern, 0, 138, 25 and so on, gives the same bytes on each run and does not
         // begin with the SQLite signature.
         for (std::size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>((i * 7919) % 251);
         writeBytes(f, bytes);
     },
     "file is not a database"},
    {"text", [](const fs::path& f) { writeBytes(f, "coins=10\n"); }, "file is not a database"},
    {"foreign", makeForeign, "a SQLite database of another application"},
    {"foreignWithWal", makeForeignWithWal, "a SQLite database of another application"},
    {"futureVersion", makeFutureVersion, "store version 7, this build reads 2"},
    {"missingTable", makeMissingTable, "its prefs table is missing or has other columns"},
    {"changedValue", makeChangedValue, "the value of \"coins\" fails its checksum"},
    {"bitFlipInValue", makeBitFlipInValue, "the value of \"marker\" fails its checksum"},
    {"noCommitNumber", makeNoCommitNumber, "its commit number is missing"},
    {"damagedLogFrame", makeDamagedLogFrame, "its log lost commits: it holds commit "},
    {"damagedLogHeader", makeDamagedLogHeader, "its log lost commits: it holds commit "},
    {"blankWithBadFreeList", makeBlankWithBadFreeList,
     "damaged: Main freelist: invalid page number 983040)"},
    {"storeWithBadFreeList", makeStoreWithBadFreeList,
     "damaged: Main freelist: invalid page number 983040)"},
};

class PrefsDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(PrefsDamaged, IsMovedAsideIntactReportedAndReplacedByAFreshStore) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    GetParam().make(file);
    // Every file of the store, as it was before opening.
    std::vector<std::pair<std::string, std::string>> before;
    // Only files that exist are remembered, so a case without a log is compared by its main file
    // alone.
    for (const char* suffix : {"", "-wal", "-commit"})
        if (fs::exists(plus(file, suffix)))
            before.emplace_back(suffix, readBytes(plus(file, suffix)));

    std::string report;
    Prefs prefs = Prefs::openFile(file, &report);

    // The directory is new, so the first number is free.
    const fs::path aside = plus(file, ".damaged-1");
    const std::string opening =
        "prefs: " + file.string() + " is not a valid Pursuit store (" + GetParam().reason;
    EXPECT_EQ(report.rfind(opening, 0), 0u) << report;
    EXPECT_EQ(report.find('\n'), std::string::npos) << "one line: " << report;
    EXPECT_TRUE(
        report.ends_with("); moved aside to " + aside.string() + "; starting from defaults"))
        << report;
    // The suffix follows the new name, as in prefs.db.damaged-1-wal, because SQLite finds a log by
    // the name of its main file.
    for (const auto& [suffix, bytes] : before)
        EXPECT_EQ(readBytes(plus(aside, suffix)), bytes) << "moved aside intact: " << suffix;
    // Several of the makers stored coins; the fresh store must not have taken over any of it.
    EXPECT_FALSE(prefs.hasKey("coins"));
    prefs.setInt("coins", 5);
    prefs.close();
    std::string again;
    // Shows that the replacement is a working store: its value is kept, and the next open has
    // nothing to report.
    EXPECT_EQ(Prefs::openFile(file, &again).getInt("coins", 0), 5);
    EXPECT_EQ(again, "");
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsFile, AForeignDatabaseMovedAsideStillOpensWithAllItsRows) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    makeForeignWithWal(file);
    std::string report;
    // The returned store is dropped at once, so its files are closed before the moved database is
    // opened.
    Prefs::openFile(file, &report);
    RawDb moved(plus(file, ".damaged-1"));
    // The two rows were in the log. Had it been left behind or renamed differently, the moved
    // database would open without them.
    EXPECT_EQ(moved.count("SELECT count(*) FROM users"), 2);
}

TEST(PrefsFile, ASecondDamagedFileTakesTheNextFreeName) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // The name is already taken, so the store has to go on to number 2 and leave this file's
    // content alone.
    writeBytes(plus(file, ".damaged-1"), "older");
    writeBytes(file, "newer garbage, long enough to be read as a database header....");
    std::string report;
    Prefs::openFile(file, &report);
    EXPECT_TRUE(report.ends_with("moved aside to " + plus(file, ".damaged-2").string() +
                                 "; starting from defaults"))
        << report;
    EXPECT_EQ(readBytes(plus(file, ".damaged-1")), "older");
}

// --- a crash mid-stream --------------------------------------------------------------------

// The child: one frame after another, each a few writes and a commit, then tells the parent
// the frame number. Continues from whatever frame the file already holds.
[[noreturn]] void writeFrames(const fs::path& file, int pipeOut) {
    Prefs prefs = Prefs::openFile(file);
    // An empty store gives -1 + 1, so the first round starts at frame 0; later rounds go on after
    // the last frame that was kept.
    const int first = prefs.getInt("frame", -1) + 1;
    for (int f = first; f < first + 1000000; ++f) {
        prefs.setInt("frame", f);
        // Each frame adds one key of its own and overwrites two shared ones. Frame 20 sets f.20 to
        // 60, slot.4 to 20 and s.6 to "frame 20", so both inserts and updates are in progress when
        // the kill comes.
        prefs.setInt("f." + std::to_string(f), 3 * f);
        prefs.setInt("slot." + std::to_string(f % 16), f);
        prefs.setString("s." + std::to_string(f % 7), "frame " + std::to_string(f));
        prefs.commit();
        // The number is sent only after the commit has emptied the queue, so a reported frame is
        // one the file must hold. _exit ends the child without running the test program's exit
        // handlers a second time.
        if (prefs.pendingWrites() != 0 || ::write(pipeOut, &f, sizeof f) != sizeof f)
            _exit(2);
    }
    _exit(0);
}

// Reads frame numbers until `killAfter` arrived, kills the child, then drains what it had
// already said. Returns the last frame reported.
int killWhileWriting(pid_t child, int pipeIn, int killAfter) {
    int last = -1, frame = 0, seen = 0;
    // Ends when the pipe has no writer left, so the caller must have closed its own write end
    // first. Numbers are written in one small piece each, which a pipe does not split.
    while (::read(pipeIn, &frame, sizeof frame) == sizeof frame) {
        last = frame;
        // Equality sends the signal once. The child may get further before it dies, so the loop
        // reads on and the last number can be beyond the one that set off the kill.
        if (++seen == killAfter)
            ::kill(child, SIGKILL);
    }
    return last;
}

TEST(PrefsCrash, AKilledWriterLeavesEveryReportedFrameAndNoPartOfALaterOne) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // All rounds use the same file, so each one continues on what the previous kill left; the
    // kills come after 60, 105 and 150 reported frames.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child cannot fall through into the parent's checks.
            writeFrames(file, fds[1]);
        }
        ::close(fds[1]);
        const int told = killWhileWriting(child, fds[0], 60 + 45 * round);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Tells the intended kill from a writer that stopped by itself, for example with status 2
        // after a failed commit.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        std::string report;
        const Prefs prefs = Prefs::openFile(file, &report);
        EXPECT_EQ(report, "");
        const int last = prefs.getInt("frame", -1);
        // The file may be ahead of the reports, since the child can die after a commit and before
        // its message, but it may not be behind.
        ASSERT_GE(last, told);
        // Goes back to frame 0, so frames from earlier rounds are checked again after each new
        // kill.
        for (int f = 0; f <= last; ++f)
            ASSERT_EQ(prefs.getInt("f." + std::to_string(f), -1), 3 * f) << "frame " << f;
        // Together with the two checks below, this shows that the last frame is whole and the next
        // one left nothing behind.
        EXPECT_FALSE(prefs.hasKey("f." + std::to_string(last + 1)));
        EXPECT_EQ(prefs.getInt("slot." + std::to_string(last % 16), -1), last);
        EXPECT_EQ(prefs.getString("s." + std::to_string(last % 7)),
                  "frame " + std::to_string(last));
    }
}

} // namespace
} // namespace engine
