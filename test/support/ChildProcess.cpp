/*
 * Forks a child that takes on a restricted setup, runs the work there and reports over a pipe. The
 * child sends one byte for how it ended, an errno and a text, then exits with 0; the parent reads
 * until the pipe closes, reaps the child and builds the outcome from the bytes and the exit status
 * together. The remaining functions find unused IDs and prepare files and folders for the user the
 * child becomes.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

// What the child sends its parent: how it ended, the errno of a refused step
// (0 for none), then the text.
constexpr size_t kChildWordHead = 1 + sizeof(int);

// Async-signal-safe: the child of a multi-threaded test may call nothing else
// before its work.
void WriteAllToParent(int fd, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, next, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        next += n;
        size -= static_cast<size_t>(n);
    }
}

// OutcomeOf takes the message apart in this same order. The text's length is not sent, since the
// closing of the pipe marks its end.
[[noreturn]] void EndChild(int fd, ChildEnd end, int error, const char* text, size_t size) {
    const char how = static_cast<char>(end);
    WriteAllToParent(fd, &how, 1);
    WriteAllToParent(fd, &error, sizeof error);
    WriteAllToParent(fd, text, size);
    // Neither the test's destructors nor its exit handlers belong to the child.
    ::_exit(0);
}

[[noreturn]] void EndChild(int fd, ChildEnd end, const char* text) {
    EndChild(fd, end, 0, text, std::strlen(text));
}

// The step of its setup the system refused the child, with its errno (0 for none).
struct RefusedStep {
    const char* step = nullptr;  // none: the child has taken its setup on
    int error = 0;
};

// To be called directly after the failed call, before anything else can change errno.
RefusedStep Refusing(const char* step) { return {step, errno}; }

// Async-signal-safe, as it runs before the work.
RefusedStep TakeOnChildSetup(const ChildSetup& setup) {
    if (setup.fileSizeLimit) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // By default SIGXFSZ would kill the child at its first write past the limit, and the work
        // would never see the write fail.
        if (::sigaction(SIGXFSZ, &ignore, nullptr) != 0) return Refusing("ignoring SIGXFSZ");
        const auto bytes = static_cast<rlim_t>(*setup.fileSizeLimit);
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return Refusing("setrlimit");
    }
    if (const std::optional<ChildUser>& user = setup.user) {
        // The user comes last: once setuid has given up root, the child may no longer change its
        // groups, and the two calls before it would be refused.
        if (::setgroups(user->groups.size(), user->groups.data()) != 0) return Refusing("setgroups");
        if (::setgid(user->gid) != 0) return Refusing("setgid");
        if (::setuid(user->uid) != 0) return Refusing("setuid");
        if (::getuid() != user->uid || ::geteuid() != user->uid) return {"still root after setuid", 0};
    }
    if (setup.umask) ::umask(*setup.umask);
    if (setup.timeLimitSeconds) ::alarm(*setup.timeLimitSeconds);
    return {};
}

[[noreturn]] void RunChild(int fd, const ChildSetup& setup, const std::function<std::string()>& work) {
    if (const RefusedStep refused = TakeOnChildSetup(setup); refused.step)
        EndChild(fd, ChildEnd::Refused, refused.error, refused.step, std::strlen(refused.step));
    // An exception that left this function would unwind into the child's copy of the test and
    // carry on running it there.
    try {
        const std::string returned = work();
        EndChild(fd, ChildEnd::Returned, 0, returned.data(), returned.size());
    } catch (const ChildSetupRefused& refusal) {
        // Caught ahead of std::exception, its base, which would otherwise report the refusal as
        // Threw.
        EndChild(fd, ChildEnd::Refused, refusal.what());
    } catch (const std::exception& thrown) {
        EndChild(fd, ChildEnd::Threw, thrown.what());
    } catch (...) {
        EndChild(fd, ChildEnd::Threw, "an exception of an unknown type");
    }
}

// Reads until no process holds the write end any more, so the parent must have closed its own copy
// first or this would never return.
std::string ReadAllFromChild(int fd) {
    std::string received;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return received;
        received.append(buffer, static_cast<size_t>(n));
    }
}

std::string HowTheChildDied(int status) {
    if (WIFSIGNALED(status))
        return "the child was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    return "the child exited with " + std::to_string(WEXITSTATUS(status)) + " before its work returned";
}

ChildOutcome OutcomeOf(int status, const std::string& received) {
    // With a four-byte int the head is 5 bytes. A work that calls exit(0) itself sends none of
    // them, so it counts as Died despite its status of 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.size() < kChildWordHead)
        return {ChildEnd::Died, HowTheChildDied(status)};
    const auto end = static_cast<ChildEnd>(received[0]);
    int error = 0;
    std::memcpy(&error, received.data() + 1, sizeof error);
    const std::string text = received.substr(kChildWordHead);
    switch (end) {
        case ChildEnd::Returned:
            return {end, text};
        case ChildEnd::Refused:
            // A refused setgid with EPERM gives "the child could not take on its setup: setgid:
            // Operation not permitted". A ChildSetupRefused arrives with 0, so its reason stands
            // alone.
            return {end, "the child could not take on its setup: " + text +
                             (error != 0 ? std::string(": ") + std::strerror(error) : std::string())};
        case ChildEnd::Threw:
            return {end, "the child's work threw: " + text};
        case ChildEnd::Died:
            break;
    }
    return {ChildEnd::Died, HowTheChildDied(status)};
}

}  // namespace

ChildOutcome RunInChild(const ChildSetup& setup, const std::function<std::string()>& work) {
    int channel[2];
    // Close-on-exec keeps the write end out of any program the work starts, which could otherwise
    // hold the pipe open after the child has ended.
    if (::pipe2(channel, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "a pipe to a child process");
    // The child's stdio must not write the test's buffered output a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, as the calls to close may overwrite errno.
        const int error = errno;
        ::close(channel[0]);
        ::close(channel[1]);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (child == 0) {
        ::close(channel[0]);
        RunChild(channel[1], setup, work);
    }
    ::close(channel[1]);
    // Read before waiting: a text larger than the pipe's buffer blocks the child in write, and it
    // could not exit until someone reads.
    const std::string received = ReadAllFromChild(channel[0]);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return OutcomeOf(status, received);
}

uid_t UnusedUserId(uid_t from) {
    while (::getpwuid(from)) ++from;
    return from;
}

gid_t UnusedGroupId(gid_t from) {
    while (::getgrgid(from)) ++from;
    return from;
}

void GiveTo(const std::filesystem::path& path, const ChildUser& user) {
    const auto give = [&user](const std::filesystem::path& one) {
        if (::lchown(one.c_str(), user.uid, user.gid) != 0)
            throw std::filesystem::filesystem_error("lchown", one, std::error_code(errno, std::generic_category()));
    };
    give(path);
    // The status is that of a link itself, so a link to a folder changes owner but nothing behind
    // it is touched.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) give(entry.path());
}

FolderForChild::FolderForChild(std::string folder, bool childMayWrite) : folder_(std::move(folder)) {
    namespace fs = std::filesystem;
    fs::permissions(folder_, childMayWrite ? fs::perms::all : fs::perms(0555));
    // Only the test's own folders below the temporary folder are opened.
    fs::path tempFolder = fs::temp_directory_path().lexically_normal();
    // A temporary folder given as "/tmp/" has no file name and becomes "/tmp", so the prefix below
    // is "/tmp/" with or without the trailing slash.
    if (!tempFolder.has_filename()) tempFolder = tempFolder.parent_path();
    const std::string temp = tempFolder.string() + "/";
    // For "/tmp/a/b/c" this opens "/tmp/a/b" and "/tmp/a", then stops at "/tmp", which does not
    // begin with "/tmp/". Only search permission is added, so others can pass through these
    // folders but gain no right to list them.
    for (fs::path above = fs::path(folder_).parent_path(); above.string().rfind(temp, 0) == 0;
         above = above.parent_path())
        fs::permissions(above, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
}

FolderForChild::~FolderForChild() {
    // The overload with an error code does not throw on a refused change, such as when the folder
    // is already gone, which a destructor must not do.
    std::error_code error;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
}
