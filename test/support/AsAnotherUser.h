#pragma once
// Runs a piece of a test as an unprivileged user. The tests run as root, which
// every permission check lets pass, so a refusal the system makes to a normal
// user is met only in a child process that has dropped to such a user.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace as_another_user {

// The user and group "nobody" of Debian.
inline constexpr uid_t kUser = 65534;
inline constexpr gid_t kGroup = 65534;

// Whether the test may become another user at all.
inline bool Possible() { return ::geteuid() == 0; }

// What `work` returns, run in a child process as `uid`/`gid` with no
// supplementary groups; nullopt when the child could not become that user,
// threw, or died.
inline std::optional<std::string> Run(const std::function<std::string()>& work, uid_t uid = kUser,
                                      gid_t gid = kGroup) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        try {
            const std::string result = work();
            for (size_t done = 0; done < result.size();) {
                const ssize_t n = ::write(pipeFds[1], result.data() + done, result.size() - done);
                if (n <= 0) ::_exit(4);
                done += static_cast<size_t>(n);
            }
        } catch (const std::exception&) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// Gives `path` and everything below it to `uid`/`gid`.
inline void GiveTo(const std::filesystem::path& path, uid_t uid = kUser, gid_t gid = kGroup) {
    if (::lchown(path.c_str(), uid, gid) != 0) throw std::filesystem::filesystem_error("lchown", path, {});
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (::lchown(entry.path().c_str(), uid, gid) != 0)
            throw std::filesystem::filesystem_error("lchown", entry.path(), {});
}

}  // namespace as_another_user
