/*
 * Runs a callback in a forked child, so that a crash there ends the child and not the caller.
 * Three pipes link the two processes: one for normal output, one for error output, and one for
 * status lines that carry the current script line and the final verdict. The parent relays the
 * output while it arrives, then reaps the child and fills in a `ChildRun`. If a pipe or the fork
 * can't be made, the callback runs in the calling process, without that protection.
 */
#include "app/scenario/ScriptProcess.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app::scenario {

namespace {

// `write` may take only part of the data, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the parent is gone: nothing left to tell
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The child's end of a pipe as a stream buffer, written through at each line's end so that a
// crash loses at most a partial line.
class PipeBuf : public std::streambuf {
  public:
    explicit PipeBuf(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    // Sends what is still buffered, which matters for a last line without a line break.
    ~PipeBuf() override { sync(); }
    PipeBuf(const PipeBuf&) = delete;
    PipeBuf& operator=(const PipeBuf&) = delete;

  protected:
    // Called when the buffer has no room for a character. Flushing first resets the write
    // pointers, so the store below always has space. An `eof` argument only flushes, and `not_eof`
    // keeps that from looking like a failure.
    int_type overflow(int_type c) override {
        flushBuffer();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
            if (c == '\n')
                flushBuffer();
        }
        return traits_type::not_eof(c);
    }
    // Copies character by character to flush at every line break inside a longer text. `ab\ncd`
    // sends `ab\n` at once and keeps `cd` in the buffer.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) {
            if (pptr() == epptr())
                flushBuffer();
            *pptr() = s[i];
            pbump(1);
            if (s[i] == '\n')
                flushBuffer();
        }
        return n;
    }
    int sync() override {
        flushBuffer();
        return 0;
    }

  private:
    void flushBuffer() {
        writeAll(fd_, pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    int fd_;
    std::array<char, 4096> buffer_{};
};

// There is no destructor, so both ends must be closed by hand. A value of -1 marks an end as
// closed or never opened, which makes closing it twice harmless.
struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() { closeFd(read); }
    void closeWrite() { closeFd(write); }
    static void closeFd(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// The child's report channel: "L<line>\n" as each command starts, "P\n" or "F\n" at the end.
void report(int fd, const std::string& message) {
    writeAll(fd, message.data(), message.size());
}

// Built piece by piece: GCC 12 at -O2 flags `"L" + std::to_string(n)` with a false -Wrestrict.
void reportLine(int fd, int line) {
    // Goes straight to the descriptor with no stream buffer, so the line number is already in the
    // pipe if the command then crashes.
    std::string message = "L";
    message += std::to_string(line);
    message += '\n';
    report(fd, message);
}

[[noreturn]] void runChild(const std::function<bool(ChildIo&)>& body, Pipe& out, Pipe& err,
                           Pipe& status) {
    // The child inherits both ends of each pipe. If it kept the read ends, its writes could block
    // forever after the parent died, because a reader would still seem to exist.
    out.closeRead();
    err.closeRead();
    status.closeRead();
    bool passed = false;
    {
        // The buffers live in an inner block so that they are flushed and gone before the verdict
        // is sent. `_exit` runs no destructors, so text left in them later would be lost.
        PipeBuf outBuf(out.write);
        PipeBuf errBuf(err.write);
        std::ostream outStream(&outBuf);
        std::ostream errStream(&errBuf);
        const int statusFd = status.write;
        ChildIo io{outStream, errStream, [statusFd](int line) { reportLine(statusFd, line); }};
        // If the callback ends the process itself, the verdict below is never sent and the parent
        // counts the run as a crash.
        passed = body(io);
        outStream.flush();
        errStream.flush();
    }
    report(status.write, passed ? "P\n" : "F\n");
    // Skips the parent's exit handlers and destructors, which are not the child's to run.
    ::_exit(0);
}

// Reads the child's report lines into `run` as they arrive.
class StatusReader {
  public:
    explicit StatusReader(ChildRun& run) : run_(run) {}
    void feed(const char* data, std::size_t size) {
        pending_.append(data, size);
        std::size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line.size() > 1 && line[0] == 'L')
                run_.line = std::atoi(line.c_str() + 1);
            else if (line == "P")
                finished_ = ChildRun::End::Passed;
            else if (line == "F")
                finished_ = ChildRun::End::Failed;
        }
    }
    bool finished() const { return finished_ != ChildRun::End::Crashed; }
    ChildRun::End end() const { return finished_; }

  private:
    // Held by reference: the `ChildRun` must outlive the reader.
    ChildRun& run_;
    std::string pending_;
    // `Crashed` doubles as "no verdict yet", which is what `finished()` tests.
    ChildRun::End finished_ = ChildRun::End::Crashed;
};

// Copies what the child writes to our streams until every pipe is closed.
void relay(Pipe& out, Pipe& err, Pipe& status, std::ostream& toOut, std::ostream& toErr,
           StatusReader& reader) {
    // The order matters: the loop below tells the streams apart by index, with 0 for output, 1 for
    // errors and 2 for status.
    std::array<pollfd, 3> fds{
        {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {status.read, POLLIN, 0}}};
    int open = 3;
    std::array<char, 4096> buffer{};
    while (open > 0) {
        // Waits on all three pipes with no time limit. Reading them one after another could
        // deadlock, with the child blocked on a full pipe while the parent waits on a different
        // one.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Tests for any event, not just `POLLIN`: a closed pipe may report only a hang-up, and
            // the read below then returns 0 and retires it.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(fds[i].fd);
                // `poll` ignores entries with a negative descriptor, so the array keeps its size
                // and its indexes.
                fds[i].fd = -1;
                --open;
                continue;
            }
            const auto size = static_cast<std::size_t>(n);
            if (i == 0)
                toOut.write(buffer.data(), n).flush();
            else if (i == 1)
                toErr.write(buffer.data(), n).flush();
            else
                reader.feed(buffer.data(), size);
        }
    }
    // The descriptors were closed through the copies in `fds`. Clearing the originals keeps a
    // later close from hitting a number the system has since reused.
    out.read = err.read = status.read = -1;
}

ChildRun runHere(const std::function<bool(ChildIo&)>& body, std::ostream& out, std::ostream& err) {
    ChildRun run;
    // No pipe is needed here, since the line number goes directly into the result.
    ChildIo io{out, err, [&run](int line) { run.line = line; }};
    run.end = body(io) ? ChildRun::End::Passed : ChildRun::End::Failed;
    return run;
}

} // namespace

ChildRun runInChild(const std::function<bool(ChildIo&)>& body, std::ostream& out,
                    std::ostream& err) {
    // Flushed before the fork so that earlier text appears ahead of the child's, and no unsent
    // copy of it is carried into the child.
    out.flush();
    err.flush();
    Pipe outPipe, errPipe, statusPipe;
    if (!outPipe.open() || !errPipe.open() || !statusPipe.open())
        return runHere(body, out, err);
    const pid_t child = ::fork();
    if (child < 0) {
        for (Pipe* p : {&outPipe, &errPipe, &statusPipe}) {
            p->closeRead();
            p->closeWrite();
        }
        return runHere(body, out, err);
    }
    if (child == 0)
        runChild(body, outPipe, errPipe, statusPipe);

    // The parent must drop its write ends, or the pipes would never report end of file and `relay`
    // would not return.
    outPipe.closeWrite();
    errPipe.closeWrite();
    statusPipe.closeWrite();
    ChildRun run;
    StatusReader reader(run);
    // Must come before `waitpid`: a child with more output than a pipe holds can't exit until
    // someone reads it.
    relay(outPipe, errPipe, statusPipe, out, err, reader);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A verdict received takes priority over the exit status. Without one, even an exit with
    // status 0 counts as a crash, and `run.line` still holds the last line reported.
    if (reader.finished()) {
        run.end = reader.end();
    } else {
        run.end = ChildRun::End::Crashed;
        // Only one of the two fields is set: a child killed by `SIGABRT` fills `signal`, and a
        // callback that calls `exit(3)` gives an `exitStatus` of 3.
        if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
        else if (WIFEXITED(status))
            run.exitStatus = WEXITSTATUS(status);
    }
    return run;
}

} // namespace app::scenario
