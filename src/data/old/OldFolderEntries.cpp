#include "data/old/OldFolderEntries.h"

#include <strings.h>
#include <algorithm>
#include <filesystem>

bool IsOldFileNamed(const std::string& entryName, const std::string& fileName) {
    return strcasecmp(entryName.c_str(), fileName.c_str()) == 0;
}

OldFolderEntries::OldFolderEntries(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names_.push_back(it->path().filename().string());
}

bool OldFolderEntries::Has(const std::string& fileName) const {
    return std::any_of(names_.begin(), names_.end(),
                       [&](const std::string& name) { return IsOldFileNamed(name, fileName); });
}
