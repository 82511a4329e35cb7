#pragma once
// Runs part of a test in a forked child that takes on what the test process
// itself must not: tests run as root, which passes every permission check, so a
// refusal the system makes to an ordinary user is met only in a child that has
// dropped root; a file-size limit or a mount namespace would reach the test's
// own files; a work that may never return ends at a time limit instead of
// holding the test run up. Nothing but the standard library and POSIX, so that
// the service tool's tests link it without the main program.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A user the child becomes: `uid`, in group `gid`, with the supplementary
// groups `groups` and no others.
struct ChildUser {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// The user and group "nobody" of Debian, without supplementary groups.
inline ChildUser Nobody() { return {65534, 65534, {}}; }

// Whether the test may become another user at all.
inline bool MayBecomeAnotherUser() { return ::geteuid() == 0; }

// A user refused what an ordinary user is refused: "nobody" when the test runs
// as root; none when it does not, since it is such a user already.
inline std::optional<ChildUser> UnprivilegedUser() {
    if (MayBecomeAnotherUser()) return Nobody();
    return std::nullopt;
}

// A file-size limit the files a test writes cross, so that their write fails part-way.
inline constexpr long kChildFileSizeLimit = 200;

// What the child takes on before its work; each part left out stays the test's own.
struct ChildSetup {
    std::optional<ChildUser> user = std::nullopt;
    std::optional<mode_t> umask = std::nullopt;
    // A write beyond this many bytes of a file fails with EFBIG (SIGXFSZ is ignored).
    std::optional<long> fileSizeLimit = std::nullopt;
    // The child is ended by SIGALRM once this many seconds have passed since its setup (outcome Died).
    std::optional<unsigned> timeLimitSeconds = std::nullopt;
};

enum class ChildEnd {
    Returned,  // the work returned
    Refused,   // the system refused the child a step of its setup
    Threw,     // the work threw
    Died,      // the child ended without a word: killed by a signal, or exited from within the work
};

struct ChildOutcome {
    ChildEnd end;
    // What the work returned; else, in words, why the child did not take its
    // setup on or did not return from its work.
    std::string text;

    bool Returned() const { return end == ChildEnd::Returned; }
};

// Thrown by a child's work that takes a step of its setup on itself (such as a
// mount namespace of its own) when the system refuses it: the outcome is
// Refused, with what() as the reason.
class ChildSetupRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `work` in a child process that has taken `setup` on. The child holds
// only the calling thread, so `work` must not wait for another; nothing it
// changes in memory comes back, and it ends without the test's destructors and
// exit handlers.
ChildOutcome RunInChild(const ChildSetup& setup, const std::function<std::string()>& work);

// A user ID and a group ID that no account and no group of this machine has, from `from` on.
uid_t UnusedUserId(uid_t from);
gid_t UnusedGroupId(gid_t from);

// Gives `path` and everything below it to `user` and its group.
void GiveTo(const std::filesystem::path& path, const ChildUser& user);

// For its lifetime `folder` is one an unprivileged child can reach from the
// system's temporary folder and search, and write in only when `childMayWrite`;
// then it is its owner's alone again.
class FolderForChild {
public:
    FolderForChild(std::string folder, bool childMayWrite);
    ~FolderForChild();
    FolderForChild(const FolderForChild&) = delete;
    FolderForChild& operator=(const FolderForChild&) = delete;

private:
    std::string folder_;
};
