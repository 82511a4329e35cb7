#include "base/WholeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/Paths.h"
#include "base/SharedPlace.h"

namespace {

// A save killed between writing and renaming leaves "<file>.<pid>.tmp"
// behind; the next save removes those whose process is gone.
void RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".";
    std::error_code error;
    fs::directory_iterator entries(target.has_parent_path() ? target.parent_path() : fs::path("."), error);
    if (error) return;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // still saving, or not ours to judge
        fs::remove(entry.path(), error);
    }
}

}  // namespace

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
    RemoveStaleTemporaries(path);
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    else
        SharedPlace::ShareNewFile(fd, path);
    const bool written = Paths::WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = errno;
    if (written && closed && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (written && closed) error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}
