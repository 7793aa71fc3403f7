// What the store refuses to touch, what it keeps when it cannot write, and what a crash at
// any write point of a frame's commit leaves behind.
#include "engine/prefs/Prefs.h"

#include "FaultVfs.h"
#include "PrefsTestSupport.h"
#include "tests/engine/support/EngineFixture.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::plus;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Every name in a directory, to show nothing was renamed or added.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --- paths that are no store file ----------------------------------------------------------

struct NotAFileCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make; // returns the path given to the store
    const char* what;
};

const NotAFileCase kNotAFile[] = {
    {"directory",
     [](const fs::path& dir) {
         fs::create_directory(dir / "store");
         writeBytes(dir / "store" / "inside", "kept");
         return dir / "store";
     },
     "a directory"},
    {"fifo",
     [](const fs::path& dir) {
         ::mkfifo((dir / "fifo").c_str(), 0644);
         return dir / "fifo";
     },
     "a FIFO"},
    {"device", [](const fs::path&) { return fs::path("/dev/null"); }, "a character device"},
    {"socket",
     [](const fs::path& dir) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", (dir / "sock").c_str());
         ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
         ::close(fd);
         return dir / "sock";
     },
     "a socket"},
    {"linkToDirectory",
     [](const fs::path& dir) {
         fs::create_directory(dir / "target");
         fs::create_directory_symlink(dir / "target", dir / "link");
         return dir / "link";
     },
     "a directory"},
    {"danglingLink",
     [](const fs::path& dir) {
         fs::create_symlink(dir / "nowhere", dir / "link");
         return dir / "link";
     },
     "a symbolic link to nothing"},
    {"logIsAFifo",
     [](const fs::path& dir) {
         Prefs::openFile(dir / "prefs.db").setInt("coins", 1);
         ::mkfifo((dir / "prefs.db-wal").c_str(), 0644);
         return dir / "prefs.db";
     },
     "its wal file is a FIFO"},
};

class PrefsNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(PrefsNotAFile, isRefusedInOneLineAndLeftAsItIsWithoutBlocking) {
    TempDir dir;
    const fs::path given = GetParam().make(dir.path());
    const std::vector<std::string> before = namesIn(dir.path());

    PrefsOpening opened = Prefs::open(given);

    EXPECT_EQ(opened.status, PrefsStatus::NotAFile);
    const std::string line = "prefs: " + given.string() + " is not a store file (" +
                             GetParam().what + "); it was left as it is";
    EXPECT_EQ(opened.report, line);
    EXPECT_EQ(Prefs::notAStoreFile(given), line);
    EXPECT_EQ(namesIn(dir.path()), before);
    opened.prefs.setInt("coins", 1);
    opened.prefs.commit(); // in memory: nothing is written anywhere
    EXPECT_EQ(namesIn(dir.path()), before);
    if (fs::is_directory(dir.path() / "store")) {
        EXPECT_EQ(readBytes(dir.path() / "store" / "inside"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PrefsNotAFile, ::testing::ValuesIn(kNotAFile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsPaths, aRegularFileOrNothingAtAllIsAStorePath) {
    TempDir dir;
    EXPECT_EQ(Prefs::notAStoreFile(dir.path() / "absent.db"), std::nullopt);
    writeBytes(dir.path() / "plain.db", "");
    EXPECT_EQ(Prefs::notAStoreFile(dir.path() / "plain.db"), std::nullopt);
    fs::create_symlink(dir.path() / "plain.db", dir.path() / "link.db");
    EXPECT_EQ(Prefs::notAStoreFile(dir.path() / "link.db"), std::nullopt);
}

// --- a valid store that cannot be written --------------------------------------------------

// What a store opening said, carried out of a child process.
struct Seen {
    int status = -1;
    std::string report;
    int coins = 0;
    int afterCommit = 0;
};

// Runs the opening where the permission bits bind: as root (who may write anything) in a
// child that first becomes the unprivileged "nobody"; otherwise as ourselves.
Seen openWithoutPrivileges(const fs::path& file) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
             ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(3);
        PrefsOpening opened = Prefs::open(file);
        const int coins = opened.prefs.getInt("coins", -1);
        opened.prefs.setInt("coins", coins + 1);
        opened.prefs.commit();
        std::ostringstream out;
        out << static_cast<int>(opened.status) << "\n"
            << coins << "\n"
            << opened.prefs.getInt("coins", -1) << "\n"
            << opened.report;
        const std::string text = out.str();
        const bool sent =
            ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    Seen seen;
    std::istringstream in(text);
    in >> seen.status >> seen.coins >> seen.afterCommit;
    in.ignore(1);
    std::getline(in, seen.report);
    return seen;
}

// The files that hold data, each as its name and a checksum of its bytes: the shared-memory
// file and an empty log hold none, and SQLite makes and removes them as readers come and go.
std::vector<std::string> dataFiles(const fs::path& folder) {
    std::vector<std::string> files;
    for (const std::string& name : namesIn(folder)) {
        const std::string bytes = readBytes(folder / name);
        if (name.ends_with("-shm") || (name.ends_with("-wal") && bytes.empty()))
            continue;
        files.push_back(name + " " + std::to_string(std::hash<std::string>{}(bytes)));
    }
    return files;
}

struct ReadOnlyCase {
    const char* name;
    bool leaveLog;   // the store's last commits are still in its log (a crash image)
    bool fileLocked; // the file is read-only (else only its folder is)
};

class PrefsReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PrefsReadOnly, isReadKeptInMemoryAndNeverMovedOrReset) {
    TempDir dir;
    const fs::path folder = dir.path() / "store";
    fs::create_directory(folder);
    const fs::path file = folder / "prefs.db";
    {
        Prefs prefs = Prefs::openFile(file);
        prefs.setInt("coins", 700);
        prefs.commit();
        if (GetParam().leaveLog) {
            // The files as a crash leaves them: copied while the store is open.
            for (const char* suffix : {"", "-wal", "-shm", "-commit"})
                fs::copy_file(plus(file, suffix), plus(folder / "copy.db", suffix));
        }
    }
    if (GetParam().leaveLog) {
        for (const char* suffix : {"", "-wal", "-shm", "-commit"})
            fs::rename(plus(folder / "copy.db", suffix), plus(file, suffix));
    }
    const std::vector<std::string> before = dataFiles(folder);
    // Readable by everyone; the folder writable by everyone only when the file is the one
    // locked.
    for (const std::string& name : namesIn(folder))
        fs::permissions(folder / name, fs::perms(0444));
    fs::permissions(folder, GetParam().fileLocked ? fs::perms(0777) : fs::perms(0555));
    if (GetParam().fileLocked && GetParam().leaveLog) {
        // SQLite needs the shared-memory file writable to read a log; it holds no data.
        fs::permissions(plus(file, "-shm"), fs::perms(0666));
    }

    const Seen seen = openWithoutPrivileges(file);
    fs::permissions(folder, fs::perms(0755));

    EXPECT_EQ(seen.status, static_cast<int>(PrefsStatus::ReadOnly)) << seen.report;
    EXPECT_EQ(seen.coins, 700) << "the stored values, not the defaults";
    EXPECT_EQ(seen.afterCommit, 701) << "play goes on in memory";
    EXPECT_EQ(seen.report.rfind("prefs: " + file.string() + " cannot be written (", 0), 0u)
        << seen.report;
    EXPECT_TRUE(seen.report.ends_with("); playing with its stored values, progress will not "
                                      "be kept"))
        << seen.report;
    EXPECT_EQ(dataFiles(folder), before) << "no file renamed, added or changed";
}

const ReadOnlyCase kReadOnly[] = {
    {"file", false, true},
    {"folder", false, false},
    {"fileWithLog", true, true},
};

INSTANTIATE_TEST_SUITE_P(Stores, PrefsReadOnly, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the log is copied into the main file --------------------------------------------------

TEST(PrefsCheckpoint, aRequestedCheckpointPutsTheCommittedValuesInTheMainFile) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    Prefs prefs = Prefs::openFile(file);
    prefs.setInt("coins", 42);
    prefs.commit();
    const auto mainFileAlone = [&] {
        return testing::countInMainFileAlone(
            file, "SELECT count(*) FROM prefs WHERE key = 'coins' AND value = 42");
    };
    EXPECT_NE(mainFileAlone(), 1) << "not yet: the commit is in the log";
    prefs.requestCheckpoint();
    prefs.commit(); // nothing to write: the checkpoint alone
    EXPECT_EQ(mainFileAlone(), 1);
}

class PrefsSceneLoad : public test::EngineFixture {};

TEST_F(PrefsSceneLoad, theFrameThatLoadsASceneCopiesTheLogIntoTheMainFile) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    prefs = Prefs::openFile(file); // the engine reads the fixture's store
    world().setBuildTable({"next"});
    world().setSceneBuilder(
        [](World&, Scene&, const std::string&) -> std::optional<std::string> { return {}; });
    const auto inMainFile = [&] {
        return testing::countInMainFileAlone(file, "SELECT count(*) FROM prefs WHERE key = 'a'");
    };
    prefs.setInt("a", 1);
    frames(1);
    EXPECT_NE(inMainFile(), 1) << "committed to the log only";
    world().loadScene(0);
    frames(1);
    EXPECT_EQ(inMainFile(), 1);
    prefs = Prefs::inMemory();
}

// --- a crash at each write point of a frame's commit ---------------------------------------

// The values one frame writes: they must always move together.
void writeFrame(Prefs& prefs, int f) {
    prefs.setInt("frame", f);
    prefs.setInt("coins", 1000 + 20 * f);
    prefs.setString("note", "frame " + std::to_string(f));
    prefs.setFloat("volume", static_cast<float>(f) / 8.f);
    if (f % 2 == 0)
        prefs.deleteKey("odd");
    else
        prefs.setInt("odd", f);
}

// The frame the store holds, or -1 when its values are not all of one frame.
int frameHeld(const Prefs& prefs) {
    const int f = prefs.getInt("frame", -1);
    const bool whole = prefs.getInt("coins", -1) == 1000 + 20 * f &&
                       prefs.getString("note") == "frame " + std::to_string(f) &&
                       prefs.getFloat("volume", -1.f) == static_cast<float>(f) / 8.f &&
                       prefs.hasKey("odd") == (f % 2 == 1);
    return whole ? f : -1;
}

struct CommitCase {
    const char* name;
    int frame;       // the frame whose commit is hit
    bool checkpoint; // its commit also copies the log into the main file (a scene load)
    bool durable;    // then the log is synced and the commit recorded beside the file
};

constexpr CommitCase kCommits[] = {
    {"plain", 3, false, false},
    {"withSync", 3, false, true},
    {"withCheckpoint", 4, true, false},
    {"afterCheckpoint", 5, false, false}, // the log restarts: its header rewritten
};

enum class Then { Crash, RetryThenCrash };

// In a child: frames 1..frame-1 committed, then frame `frame` with the plan armed at point
// `at`. A failed point is followed by a crash right after the commit (or after a retry
// that may succeed). Sends the number of points seen; a crash at the point ends it there.
int commitInChild(const fs::path& file, const CommitCase& c, int at, testing::FaultAct act,
                  Then then, int pipeOut) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // Its failed commits say so on stderr, as they should; here that is only noise.
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDERR_FILENO);
    testing::FaultPlan& plan = testing::faultPlan();
    PrefsOpening opened = Prefs::open(file, testing::installFaultVfs());
    Prefs& prefs = opened.prefs;
    for (int f = 1; f < c.frame; ++f) {
        writeFrame(prefs, f);
        if (f == 4 && !c.checkpoint)
            prefs.requestCheckpoint();
        prefs.commit();
    }
    writeFrame(prefs, c.frame);
    if (c.checkpoint)
        prefs.requestCheckpoint();
    plan.at = at;
    plan.act = act;
    plan.counting = true;
    prefs.commit();
    if (c.durable)
        prefs.makeDurable();
    plan.counting = false;
    if (then == Then::RetryThenCrash)
        prefs.commit();
    const int seen = plan.seen;
    std::string names;
    for (const std::string& point : plan.points)
        names += (names.empty() ? "" : ", ") + point;
    const bool sent =
        ::write(pipeOut, &seen, sizeof seen) == sizeof seen &&
        ::write(pipeOut, names.data(), names.size()) == static_cast<ssize_t>(names.size());
    ::_exit(sent ? 0 : 5);
}

struct Outcome {
    int seen = -1;
    std::string points; // what they were, in order
    int exitStatus = -1;
};

Outcome runChild(const fs::path& file, const CommitCase& c, int at, testing::FaultAct act,
                 Then then) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = commitInChild(file, c, at, act, then, fds[1]);
    ::close(fds[1]);
    Outcome out;
    if (::read(fds[0], &out.seen, sizeof out.seen) != sizeof out.seen)
        out.seen = -1;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.points.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    out.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

void removeStore(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-commit"})
        fs::remove(plus(file, suffix));
}

TEST(PrefsFaults, aCrashAtAnyWritePointLeavesTheLastFrameOrTheOneBeforeWhole) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    struct Act {
        testing::FaultAct act;
        Then then;
        const char* name;
    };
    const Act acts[] = {
        {testing::FaultAct::Crash, Then::Crash, "crash before it"},
        {testing::FaultAct::TornCrash, Then::Crash, "torn write, crash"},
        {testing::FaultAct::Fail, Then::Crash, "failed, crash"},
        {testing::FaultAct::Fail, Then::RetryThenCrash, "failed, retried, crash"},
    };
    int covered = 0;
    std::string perCommit;
    for (const CommitCase& c : kCommits) {
        removeStore(file);
        const Outcome counted = runChild(file, c, 0, testing::FaultAct::Fail, Then::Crash);
        ASSERT_EQ(counted.exitStatus, 0) << c.name;
        ASSERT_GT(counted.seen, 0) << c.name;
        covered += counted.seen;
        perCommit += "\n  " + std::string(c.name) + ": " + counted.points;
        for (int at = 1; at <= counted.seen; ++at) {
            for (const Act& a : acts) {
                SCOPED_TRACE(std::string(c.name) + ", point " + std::to_string(at) + " of " +
                             std::to_string(counted.seen) + ": " + a.name);
                removeStore(file);
                const Outcome ran = runChild(file, c, at, a.act, a.then);
                ASSERT_TRUE(ran.exitStatus == 0 || ran.exitStatus == testing::kCrashedStatus)
                    << ran.exitStatus;
                PrefsOpening reopened = Prefs::open(file);
                EXPECT_EQ(reopened.status, PrefsStatus::Opened);
                EXPECT_EQ(reopened.report, "");
                const int held = frameHeld(reopened.prefs);
                EXPECT_TRUE(held == c.frame || held == c.frame - 1) << "holds frame " << held;
                // And it goes on: the next frame commits and is there after a reopen.
                writeFrame(reopened.prefs, c.frame + 1);
                reopened.prefs.close();
                EXPECT_EQ(frameHeld(Prefs::openFile(file)), c.frame + 1);
            }
        }
    }
    std::cout << "[ fault points ] " << covered
              << " write points, each failed or crashed at in 4 ways:" << perCommit << "\n";
    RecordProperty("writePoints", covered);
}

} // namespace
} // namespace engine
