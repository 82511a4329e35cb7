/*
 * Forks a child, has it take on one restriction and run the caller's work, and carries the
 * resulting text back to the parent through a pipe. A failed restriction or an exception travels
 * the same way as a result, and only the exit status tells them apart. The folder helper prepares
 * permissions beforehand, so that a child without root's rights can reach the folder it is to work
 * in.
 */
#include "support/RestrictedChild.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr uid_t kNobody = 65534;

// "" when the restriction holds, else why not.
std::string TakeOn(ChildRestriction restriction) {
    switch (restriction) {
        case ChildRestriction::FileSizeLimit: {
            // Ignored before the limit is set, since the signal's default action would end the
            // child instead of letting the write fail.
            if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return std::string("SIGXFSZ: ") + std::strerror(errno);
            const rlimit limit{static_cast<rlim_t>(kChildFileSizeLimit), static_cast<rlim_t>(kChildFileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit: ") + std::strerror(errno);
            return {};
        }
        case ChildRestriction::Unprivileged:
            if (::geteuid() != 0) return {};  // permissions hold for an ordinary user already
            // The user ID goes last: once it is given up, the process no longer has the right to
            // change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                return std::string("dropping root: ") + std::strerror(errno);
            return {};
    }
    return "unknown restriction";
}

void WriteAllToPipe(int fd, const std::string& text) {
    // A pipe may take only part of the text, so each round continues at `done`; an error other
    // than an interruption leaves the rest unsent.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

std::string RunInRestrictedChild(ChildRestriction restriction, const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(fds[0]);
        std::string result = TakeOn(restriction);
        int status = 1;
        if (result.empty()) {
            try {
                result = work();
                // Reached only when `work` returned, so a throw leaves the status at 1.
                status = 0;
            } catch (const std::exception& error) {
                result = std::string("the child threw: ") + error.what();
            }
        } else {
            result = "the child could not take on its restriction: " + result;
        }
        WriteAllToPipe(fds[1], result);
        // Neither the test's destructors nor its exit handlers belong to the child.
        ::_exit(status);
    }
    ::close(fds[1]);
    // Read to the end before waiting: a child with more text than the pipe holds blocks in its
    // write until someone reads, and would never exit.
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The number is the raw wait status: on Linux a child that threw, with exit code 1, shows as
    // 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "\n(the child ended with status " + std::to_string(status) + ")";
    return output;
}

FolderForChild::FolderForChild(std::string folder, bool childMayWrite) : folder_(std::move(folder)) {
    namespace fs = std::filesystem;
    fs::permissions(folder_, childMayWrite ? fs::perms::all : fs::perms(0555));
    // Only the test's own folders below the temporary folder are opened.
    fs::path tempFolder = fs::temp_directory_path().lexically_normal();
    // A path such as "/tmp/" has an empty last part; its parent is "/tmp".
    if (!tempFolder.has_filename()) tempFolder = tempFolder.parent_path();
    // The slash keeps "/tmpother" from matching. For "/tmp/a/b" the loop opens "/tmp/a" and stops
    // at "/tmp".
    const std::string temp = tempFolder.string() + "/";
    for (fs::path above = fs::path(folder_).parent_path(); above.string().rfind(temp, 0) == 0;
         above = above.parent_path())
        fs::permissions(above, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
}

FolderForChild::~FolderForChild() {
    // With an error code the call reports failure without throwing, which a destructor must not
    // do.
    std::error_code error;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
}
