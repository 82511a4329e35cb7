#include "base/WholeFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Paths.h"
#include "base/SharedPlace.h"

namespace {

// A write killed between writing and renaming leaves "<file>.<pid>.tmp"
// behind; the next write of that file removes those whose process is gone.
void RemoveStaleWholeFileTemporaries(const std::string& path) {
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
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // still writing, or not ours to judge
        fs::remove(entry.path(), error);
    }
}

// The file a write of `path` replaces: the one a link names, else `path`
// itself (a dangling link is replaced by the file).
std::string FileReplacedBy(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

int WriteIntoDevice(const std::string& device, const std::string& bytes) {
    const int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = Paths::WriteAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

int WriteWholeFile(const std::string& path, const std::string& bytes) {
    const std::string target = FileReplacedBy(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) return EISDIR;
        if (!S_ISREG(existing.st_mode)) return WriteIntoDevice(target, bytes);
        // A file the user made read-only stays as it is.
        if (::access(target.c_str(), W_OK) != 0) return errno;
    }
    RemoveStaleWholeFileTemporaries(target);
    const std::string temp = target + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    else
        SharedPlace::ShareNewFile(fd, target);
    int error = Paths::WriteAll(fd, bytes) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) == 0) return 0;
    if (error == 0) error = errno;
    ::unlink(temp.c_str());
    return error;
}
