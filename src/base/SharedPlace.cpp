#include "base/SharedPlace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "base/Paths.h"

namespace fs = std::filesystem;

namespace SharedPlace {
namespace {

constexpr mode_t kModeBits = 07777;

// The path with its symbolic links resolved as far as it exists, so that the
// shared folder reached through a link still counts as shared.
fs::path Resolved(const std::string& path) {
    std::error_code error;
    fs::path full = fs::absolute(path, error);
    if (error) full = path;
    fs::path resolved = fs::weakly_canonical(full, error);
    if (error) resolved = full.lexically_normal();
    if (!resolved.has_filename()) resolved = resolved.parent_path();  // a trailing separator
    return resolved;
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    auto inner = path.begin();
    for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner)
        if (inner == path.end() || *inner != *outer) return false;
    return true;
}

}  // namespace

std::string Folder() { return Paths::Join(Paths::CommonDocumentsFolder(), "Tesval") + "/"; }

bool Holds(const std::string& path) { return !path.empty() && IsWithin(Resolved(path), Resolved(Folder())); }

mode_t FolderMode(mode_t made) { return (made & kModeBits) | S_IRWXG | S_ISGID; }

mode_t FileMode(mode_t made) { return (made & kModeBits) | S_IRGRP | S_IWGRP; }

bool CreateFolder(const std::string& path, std::error_code& error) {
    error.clear();
    if (::mkdir(path.c_str(), 0777) != 0) {
        const int failure = errno;
        if (failure != EEXIST || !Paths::IsDirectory(path)) error.assign(failure, std::generic_category());
        return false;
    }
    if (!Holds(path)) return true;
    struct stat made {};
    if (::stat(path.c_str(), &made) != 0 || ::chmod(path.c_str(), FolderMode(made.st_mode)) != 0)
        error.assign(errno, std::generic_category());
    return true;
}

bool CreateFolders(const std::string& path, std::error_code& error) {
    error.clear();
    fs::path folder = fs::path(path).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    std::vector<fs::path> missing;
    std::error_code probe;
    for (fs::path p = folder; !p.empty() && !fs::exists(fs::status(p, probe)); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    if (missing.empty()) {
        if (!Paths::IsDirectory(folder.string())) error = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    for (auto p = missing.rbegin(); p != missing.rend(); ++p) {
        CreateFolder(p->string(), error);
        if (error) return false;
    }
    return true;
}

bool ShareNewFile(int fd, const std::string& path) {
    if (!Holds(path)) return true;
    struct stat made {};
    return ::fstat(fd, &made) == 0 && ::fchmod(fd, FileMode(made.st_mode)) == 0;
}

bool ShareNewFile(const std::string& path) {
    if (!Holds(path)) return true;
    struct stat made {};
    return ::stat(path.c_str(), &made) == 0 && ::chmod(path.c_str(), FileMode(made.st_mode)) == 0;
}

}  // namespace SharedPlace
