#include "data/old/ChildOldTableReader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "data/old/OldTableStream.h"

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often the wait for the reader looks at the clock and lets the window repaint.
constexpr std::chrono::milliseconds kPollStep{20};

// The end of a table's time cap. The cap guards against a stuck reader, so it
// counts the reading only: the time spent in the caller's yield, where the user
// may hold a file dialog open for minutes, moves the end on.
class ReadingDeadline {
public:
    ReadingDeadline(const ChildOldTableReader::Clock& clock, std::chrono::milliseconds cap)
        : clock_(clock), end_(clock_() + cap) {}

    void Yield(const ChildOldTableReader::Yield& yield) {
        if (!yield) return;
        const SteadyClock::time_point before = clock_();
        yield();
        end_ += clock_() - before;
    }
    // 0 once the end has passed.
    int MillisecondsLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - clock_()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

private:
    const ChildOldTableReader::Clock& clock_;
    SteadyClock::time_point end_;
};

uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// The reader process, killed and reaped whatever way the read ends.
class Child {
public:
    Child(pid_t pid, int output) : pid_(pid), output_(output) {}
    ~Child() {
        if (output_ >= 0) ::close(output_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap(nullptr);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    int Output() const { return output_; }
    void CloseOutput() {
        ::close(output_);
        output_ = -1;
    }
    // Waits for the reader's end until the deadline; false when it is still running then.
    // Where another part of the process reaps children, the status reads as a clean exit.
    bool Wait(int& status, ReadingDeadline& deadline, const ChildOldTableReader::Yield& yield) {
        for (;;) {
            // The clock is read before the reader is looked at: one that had ended by then is in time.
            const bool late = deadline.MillisecondsLeft() == 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_ || (done < 0 && errno != EINTR)) {
                if (done < 0) status = 0;
                pid_ = -1;
                return true;
            }
            if (late) return false;
            deadline.Yield(yield);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    void Reap(int* status) {
        int ignored = 0;
        while (::waitpid(pid_, status ? status : &ignored, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
    }

    pid_t pid_;
    int output_;
};

std::string TableText(const std::string& name) { return "The old table " + name; }

std::mutex g_capMutex;
ChildOldTableReader::TimeCap g_cap;

}  // namespace

ChildOldTableReader::TimeCap ChildOldTableReader::TimeCap::Current() {
    std::lock_guard lock(g_capMutex);
    return g_cap;
}

void ChildOldTableReader::TimeCap::SetCurrent(const TimeCap& cap) {
    std::lock_guard lock(g_capMutex);
    g_cap = cap;
}

ChildOldTableReader::ChildOldTableReader(BlobFileWarning warning, Yield yield, TimeCap cap,
                                         std::string program, Clock clock)
    : warning_(std::move(warning)),
      yield_(std::move(yield)),
      cap_(cap),
      program_(std::move(program)),
      clock_(clock ? std::move(clock) : Clock(&SteadyClock::now)) {}

std::string ChildOldTableReader::DefaultProgram() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ((ec ? std::filesystem::path(".") : self.parent_path()) / "tesval-oldtables").string();
}

std::chrono::milliseconds ChildOldTableReader::CapOf(const std::string& folder,
                                                     const std::string& name) const {
    const uintmax_t bytes =
        SizeOf(FindOldTableFile(folder, name + ".DB")) + SizeOf(FindOldTableFile(folder, name + ".MB"));
    const auto megabytes = static_cast<long>((bytes + (1u << 20) - 1) >> 20);
    return cap_.base + cap_.perMegabyte * megabytes;
}

std::unique_ptr<OldTable> ChildOldTableReader::Open(const std::string& folder, const std::string& name) {
    if (FindOldTableFile(folder, name + ".DB").empty())
        throw OldTableError(TableText(name) + " is missing in " + folder + ".", OldTableError::Kind::Missing);
    ReadingDeadline deadline(clock_, CapOf(folder, name));

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        throw OldTableError(TableText(name) + " cannot be read: " + std::strerror(errno),
                            OldTableError::Kind::Crashed);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    std::string folderArgument = folder, nameArgument = name, programArgument = program_;
    char* const argv[] = {programArgument.data(), folderArgument.data(), nameArgument.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        throw OldTableError(
            "The old-table reader " + program_ + " cannot be started: " + std::strerror(spawned),
            OldTableError::Kind::Crashed);
    }
    Child child(pid, pipe[0]);
    ::fcntl(child.Output(), F_SETFL, ::fcntl(child.Output(), F_GETFL) | O_NONBLOCK);

    // The import holds every table it reads until it is done: their large blobs wait on disk.
    old_table_stream::Parser parser(name, old_table_stream::Parser::Blobs::InTemporaryFile);
    char buffer[65536];
    for (bool open = true; open;) {
        deadline.Yield(yield_);
        // The clock is read before the pipe, so what the reader had sent by then
        // is read before the table is judged late.
        const int left = deadline.MillisecondsLeft();
        pollfd p{child.Output(), POLLIN, 0};
        if (::poll(&p, 1, std::min(left, static_cast<int>(kPollStep.count()))) < 0 && errno != EINTR) break;
        for (;;) {
            const ssize_t n = ::read(child.Output(), buffer, sizeof buffer);
            if (n > 0) {
                parser.Feed(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n == 0) open = false;  // the reader closed its output: it is done
            break;
        }
        if (open && left == 0)
            throw OldTableError(TableText(name) + " took longer to read than its time cap.",
                                OldTableError::Kind::TimedOut);
    }
    child.CloseOutput();
    int status = 0;
    if (!child.Wait(status, deadline, yield_))
        throw OldTableError(TableText(name) + " took longer to read than its time cap.",
                            OldTableError::Kind::TimedOut);

    if (parser.CurrentState() == old_table_stream::Parser::State::Failed) throw *parser.Error();
    if (parser.CurrentState() != old_table_stream::Parser::State::Done || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        const std::string how =
            WIFSIGNALED(status) ? " (signal " + std::to_string(WTERMSIG(status)) + ")" : "";
        throw OldTableError(TableText(name) + " stopped its reader" + how + ".",
                            OldTableError::Kind::Crashed);
    }
    if (parser.BlobFileDamaged() && warning_) warning_(name);
    return parser.Take();
}
