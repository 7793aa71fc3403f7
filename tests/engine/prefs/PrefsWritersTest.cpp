// One writer per store, stores made whole or not at all, and every damaged or missing part of
// a store told apart and reported: the log's frames, the commit number beside the file, a
// main file that is gone, and a store reached through a symbolic link.
#include "engine/prefs/Prefs.h"

#include "PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::plus;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

std::string prefix(const fs::path& file) {
    return "prefs: " + file.string() + " ";
}

// The commit number beside the file, or -1 when there is none in the checked form.
long long recordedNumber(const fs::path& file) {
    const std::string text = readBytes(plus(file, "-commit"));
    if (text.size() != 30)
        return -1;
    return std::stoll(text.substr(0, 20));
}

// --- one writer ----------------------------------------------------------------------------

TEST(PrefsWriters, ASecondOpeningOfAHeldStoreIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    PrefsOpening first = Prefs::open(file);
    ASSERT_EQ(first.status, PrefsStatus::Opened);
    first.prefs.setInt("Coins", 5000);
    first.prefs.commit();

    PrefsOpening second = Prefs::open(file);
    EXPECT_EQ(second.status, PrefsStatus::InUse);
    EXPECT_EQ(second.report.rfind(prefix(file) + "is in use by another Pursuit", 0), 0u)
        << second.report;
    EXPECT_EQ(second.report.find('\n'), std::string::npos);
    EXPECT_FALSE(second.prefs.saving());
    EXPECT_FALSE(second.prefs.hasKey("Coins")) << "nothing is read from a store in use";

    first.prefs.close();
    PrefsOpening third = Prefs::open(file);
    EXPECT_EQ(third.status, PrefsStatus::Opened) << third.report;
    EXPECT_EQ(third.prefs.getInt("Coins", 0), 5000);
}

// Processes started together on a missing store: each either plays on it or is told it is in
// use; none finds a half-made file, and what the players saved is there.
TEST(PrefsWriters, StartersRacingOnAMissingStoreEachPlayItOrAreToldItIsInUse) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 4; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char byte = 0;
                (void)!::read(go[0], &byte, 1); // all start at once
                PrefsOpening opened = Prefs::open(file);
                if (opened.status == PrefsStatus::InUse)
                    ::_exit(3);
                if (opened.status != PrefsStatus::Opened || !opened.report.empty())
                    ::_exit(1);
                opened.prefs.setInt("player" + std::to_string(i), 1);
                opened.prefs.close();
                ::_exit(opened.prefs.unsavedAtClose() == 0 ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]); // releases every child
        int players = 0;
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            EXPECT_TRUE(code == 0 || code == 3) << "child exit " << code;
            players += code == 0 ? 1 : 0;
        }
        EXPECT_GE(players, 1);
        std::string report;
        const Prefs after = Prefs::openFile(file, &report);
        EXPECT_EQ(report, "");
        int saved = 0;
        for (int i = 0; i < 4; ++i)
            saved += after.getInt("player" + std::to_string(i), 0);
        EXPECT_EQ(saved, players);
        EXPECT_FALSE(fs::exists(plus(file, "-new"))) << "the file made aside is gone";
    }
}

// --- the commit number and the log ---------------------------------------------------------

TEST(PrefsWriters, TheNumberBesideTheFileCatchesUpAtTheFirstQuietFrame) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    Prefs prefs = Prefs::openFile(file);
    EXPECT_EQ(recordedNumber(file), 0) << "a new store records its number at once";
    for (int i = 1; i <= 5; ++i) {
        prefs.setInt("frame", i);
        prefs.commit();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    prefs.commit(); // a frame that writes nothing
    EXPECT_EQ(recordedNumber(file), 5);
}

// A burst of commits copied as a kill leaves them, before any sync: the number beside the file
// is behind, yet a damaged frame in the middle of the log is still found.
TEST(PrefsWriters, ADamagedFrameInTheMiddleOfTheLogIsFoundWhateverTheNumberBesideIt) {
    TempDir dir;
    const fs::path live = dir.path() / "live.db";
    const fs::path file = dir.path() / "prefs.db";
    {
        Prefs prefs = Prefs::openFile(live);
        for (int f = 1; f <= 8; ++f) {
            prefs.setInt("frame", f);
            prefs.setString("note", std::string(600, static_cast<char>('a' + f)));
            prefs.commit();
        }
        for (const char* suffix : {"", "-wal", "-commit"})
            fs::copy_file(plus(live, suffix), plus(file, suffix));
    }
    std::string wal = readBytes(plus(file, "-wal"));
    ASSERT_GT(wal.size(), 32u + 6 * (24 + 4096));
    wal[32 + 2 * (24 + 4096) + 24 + 100] ^= 0x08; // inside the third frame's page
    writeBytes(plus(file, "-wal"), wal);

    std::string report;
    const Prefs prefs = Prefs::openFile(file, &report);
    EXPECT_EQ(report.rfind(prefix(file) + "is not a valid Pursuit store (its log lost commits", 0),
              0u)
        << report;
    EXPECT_EQ(readBytes(plus(file, ".damaged-1-wal")), wal) << "moved aside intact";
    EXPECT_FALSE(prefs.hasKey("frame"));
}

// A kill can cut the last transaction short; that is no damage, and the frame before it holds.
TEST(PrefsWriters, ALastTransactionCutShortIsNoDamage) {
    TempDir dir;
    const fs::path live = dir.path() / "live.db";
    const fs::path file = dir.path() / "prefs.db";
    std::size_t before = 0;
    {
        Prefs prefs = Prefs::openFile(live);
        for (int f = 1; f <= 4; ++f) {
            prefs.setInt("frame", f);
            prefs.commit();
            if (f == 3)
                before = readBytes(plus(live, "-wal")).size();
        }
        for (const char* suffix : {"", "-wal", "-commit"})
            fs::copy_file(plus(live, suffix), plus(file, suffix));
    }
    std::string wal = readBytes(plus(file, "-wal"));
    ASSERT_GT(wal.size(), before);
    wal[before + 24 + 10] ^= 0x20; // the last commit's page, as if its write never landed
    writeBytes(plus(file, "-wal"), wal);
    writeBytes(plus(file, "-commit"), ""); // no number to go by
    std::string report;
    const Prefs prefs = Prefs::openFile(file, &report);
    EXPECT_EQ(report.find("not a valid"), std::string::npos) << report;
    EXPECT_EQ(prefs.getInt("frame", 0), 3);
}

// A number raised by one digit, or any other text, is damage of that file alone: the store
// opens with its values and says so; the number of an older build is read as it is.
TEST(PrefsWriters, ADamagedCommitNumberIsToldApartFromLostCommits) {
    struct Case {
        const char* name;
        std::string (*damage)(std::string);
        bool reported;
    };
    const Case cases[] = {
        {"a digit raised",
         [](std::string t) {
             t[18] = static_cast<char>(t[18] + 1);
             return t;
         },
         true},
        {"other text", [](std::string) { return std::string("hello\n"); }, true},
        {"cut short", [](std::string t) { return t.substr(0, 12); }, true},
        {"an older build's form",
         [](std::string t) {
             std::string n = std::to_string(std::stoll(t.substr(0, 20)));
             return n + std::string(20 - n.size(), ' ') + "\n";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        {
            Prefs prefs = Prefs::openFile(file);
            prefs.setInt("Coins", 77);
        }
        writeBytes(plus(file, "-commit"), c.damage(readBytes(plus(file, "-commit"))));
        std::string report;
        PrefsOpening opened = Prefs::open(file);
        EXPECT_EQ(opened.status, PrefsStatus::Opened);
        EXPECT_EQ(opened.prefs.getInt("Coins", 0), 77);
        if (c.reported)
            EXPECT_EQ(
                opened.report.rfind("prefs: " + file.string() + ": its commit file was damaged", 0),
                0u)
                << opened.report;
        else
            EXPECT_EQ(opened.report, "");
        EXPECT_EQ(recordedNumber(file), 1) << "written again in the checked form";
    }
}

TEST(PrefsWriters, AMissingMainFileWithItsLogLeftIsReportedAndTheLogKept) {
    TempDir dir;
    const fs::path live = dir.path() / "live.db";
    const fs::path file = dir.path() / "prefs.db";
    {
        Prefs prefs = Prefs::openFile(live);
        prefs.setInt("Coins", 5000);
        prefs.commit();
        for (const char* suffix : {"-wal", "-commit"})
            fs::copy_file(plus(live, suffix), plus(file, suffix));
    }
    const std::string wal = readBytes(plus(file, "-wal"));
    std::string report;
    Prefs prefs = Prefs::openFile(file, &report);
    const fs::path aside = plus(file, ".damaged-1");
    EXPECT_EQ(report, prefix(file) +
                          "is missing but its log is there; moved what is left aside to " +
                          aside.string() + "; starting from defaults");
    EXPECT_EQ(readBytes(plus(aside, "-wal")), wal);
    EXPECT_TRUE(prefs.saving());
    prefs.setInt("Coins", 1);
    prefs.close();
    EXPECT_EQ(Prefs::openFile(file).getInt("Coins", 0), 1);
}

// Through a link, the side files sit beside the real file, where SQLite keeps its log; a
// damaged log is then found whichever name the store is opened by.
TEST(PrefsWriters, AStoreReachedThroughALinkKeepsItsSideFilesBesideTheRealFile) {
    TempDir dir;
    const fs::path real = dir.path() / "real" / "prefs.db";
    const fs::path link = dir.path() / "link.db";
    Prefs::openFile(real).close();
    fs::create_symlink(real, link);
    {
        Prefs prefs = Prefs::openFile(link);
        for (int f = 1; f <= 3; ++f) {
            prefs.setInt("frame", f);
            prefs.commit();
        }
        prefs.makeDurable();
        EXPECT_EQ(recordedNumber(real), 3);
        EXPECT_FALSE(fs::exists(plus(link, "-commit")));
        EXPECT_FALSE(fs::exists(plus(link, "-lock")));
        EXPECT_EQ(Prefs::open(real).status, PrefsStatus::InUse) << "one lock for both names";
        for (const char* suffix : {"", "-wal", "-commit"})
            fs::copy_file(plus(real, suffix), plus(dir.path() / "copy.db", suffix));
    }
    const fs::path copy = dir.path() / "copy.db";
    std::string wal = readBytes(plus(copy, "-wal"));
    wal[wal.size() - 200] ^= 0x01; // the last commit
    writeBytes(plus(copy, "-wal"), wal);
    std::string report;
    Prefs::openFile(copy, &report);
    EXPECT_NE(report.find("its log lost commits"), std::string::npos) << report;
}

} // namespace
} // namespace engine
