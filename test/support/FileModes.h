#pragma once
// The permission bits of folders and files as `ls -l` users write them ("2775"),
// so that a failed comparison reads at a glance.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

// The mode of what stands at `path` (links followed) in octal; "" when nothing does.
inline std::string ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    std::ostringstream text;
    text << std::oct << (st.st_mode & 07777);
    return text.str();
}

// Every folder and file below `folder`, by its path relative to it, with its mode.
inline std::map<std::string, std::string> ModesBelow(const std::string& folder) {
    std::map<std::string, std::string> modes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        modes[std::filesystem::relative(entry.path(), folder).string()] = ModeOf(entry.path().string());
    return modes;
}
