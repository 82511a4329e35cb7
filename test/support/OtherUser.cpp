/*
 * Forks a child that gives up root, runs the caller's function there and sends its text back
 * through a pipe. The child leaves through EndChild on success and failure alike, with status 0
 * for an empty text and 1 otherwise. The parent reads the pipe to its end, then collects the child
 * and turns a silent failure into a message.
 */
#include "support/OtherUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

// Counts up to the first ID without an account. Nothing is reserved, so a second call with the
// same start can return the same ID.
uid_t UnusedUserId(uid_t from) {
    while (::getpwuid(from)) ++from;
    return from;
}

gid_t UnusedGroupId(gid_t from) {
    while (::getgrgid(from)) ++from;
    return from;
}

namespace {

// A pipe may take only part of the text, so the loop goes on from what was written. If writing
// fails for good, the exit status still tells the parent that something went wrong.
[[noreturn]] void EndChild(int fd, const std::string& outcome) {
    size_t done = 0;
    while (done < outcome.size()) {
        const ssize_t n = ::write(fd, outcome.data() + done, outcome.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // No exit handlers: the parent's buffered output and its test framework stay the parent's.
    ::_exit(outcome.empty() ? 0 : 1);
}

// The order matters: changing groups needs root, so the user ID goes last. setgroups also drops
// the extra groups inherited from root, which could otherwise still grant access.
void BecomeUserOrEnd(int fd, uid_t uid, gid_t gid, mode_t mask) {
    if (::setgroups(1, &gid) != 0) EndChild(fd, std::string("setgroups: ") + std::strerror(errno));
    if (::setgid(gid) != 0) EndChild(fd, std::string("setgid: ") + std::strerror(errno));
    if (::setuid(uid) != 0) EndChild(fd, std::string("setuid: ") + std::strerror(errno));
    if (::getuid() != uid || ::geteuid() != uid) EndChild(fd, "still root after setuid");
    ::umask(mask);
}

}  // namespace

std::string RunAsUser(uid_t uid, gid_t gid, mode_t mask, const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(channel[0]);
        BecomeUserOrEnd(channel[1], uid, gid, mask);
        std::string outcome;
        // An exception must not leave this block, or it would unwind into the child's copy of the
        // caller and run the test program twice.
        try {
            outcome = work();
        } catch (const std::exception& error) {
            outcome = std::string("exception: ") + error.what();
        } catch (...) {
            outcome = "exception of an unknown type";
        }
        EndChild(channel[1], outcome);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[4096];
    // Reading comes before waitpid: a child whose text overfills the pipe blocks until someone
    // reads, and both would wait forever. The loop ends once the child's write end is closed.
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        outcome.append(buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return outcome + "child ended by signal " + std::to_string(WTERMSIG(status));
    // Status 1 with a text is the normal way to report a failure, so the number is given only when
    // no text came.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && outcome.empty())
        return "child exited with " + std::to_string(WEXITSTATUS(status));
    return outcome;
}
