#include "browser/SettingsFolders.h"

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/Paths.h"
#include "base/SharedPlace.h"

namespace fs = std::filesystem;

namespace {

const char* const kSubfolders[] = {"Tesval Test Software", "IxoDB30"};

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Why a folder that exists cannot take new files; nullopt when it can.
std::optional<SettingsFolderProblem> UnwritableFolder(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return SettingsFolderProblem{folder, SystemReason(ENOTDIR)};
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return SettingsFolderProblem{folder, SystemReason(errno)};
    return std::nullopt;
}

// Why `folder` could not be created or written: an existing one must be a
// writable folder, a missing one needs its nearest existing parent to be one.
std::optional<SettingsFolderProblem> FolderProblem(const std::string& path) {
    fs::path folder = fs::path(path).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder, ec))) return UnwritableFolder(folder.string());
    fs::path parent = folder.parent_path();
    while (!parent.empty() && parent != parent.root_path() && !fs::exists(fs::symlink_status(parent, ec)))
        parent = parent.parent_path();
    if (parent.empty()) return std::nullopt;
    if (auto problem = UnwritableFolder(parent.string()))
        return SettingsFolderProblem{folder.string(), problem->reason};
    return std::nullopt;
}

}  // namespace

std::string SettingsBaseFolder(SettingsLocation location) {
    // The user's choice goes through the settings root, which $TESVAL_SETTINGS_ROOT may move.
    return location == SettingsLocation::AllUsers ? SharedPlace::Folder() : Paths::SettingsRoot();
}

std::optional<SettingsFolderProblem> SettingsFoldersProblem(const std::string& base) {
    if (auto problem = FolderProblem(base)) return problem;
    if (!Paths::IsDirectory(base)) return std::nullopt;
    for (const char* name : kSubfolders)
        if (auto problem = FolderProblem(Paths::Join(base, name))) return problem;
    return std::nullopt;
}

std::optional<SettingsFolderProblem> CreateSettingsFolders(const std::string& base) {
    std::error_code ec;
    SharedPlace::CreateFolders(base, ec);
    if (ec) return SettingsFolderProblem{base, ec.message()};
    if (auto problem = UnwritableFolder(base)) return problem;
    for (const char* name : kSubfolders) {
        const std::string folder = Paths::Join(base, name);
        SharedPlace::CreateFolder(folder, ec);
        if (ec) return SettingsFolderProblem{folder, ec.message()};
        if (auto problem = UnwritableFolder(folder)) return problem;
    }
    return std::nullopt;
}
