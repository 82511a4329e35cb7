#include "browser/SettingsFolders.h"

#include <filesystem>

#include "base/Paths.h"

std::string SettingsBaseFolder(SettingsLocation location) {
    // The user's choice goes through the settings root, which $TESVAL_SETTINGS_ROOT may move.
    return location == SettingsLocation::AllUsers ? Paths::Join(Paths::CommonDocumentsFolder(), "Tesval") + "/"
                                                  : Paths::SettingsRoot();
}

void CreateSettingsFolders(const std::string& base) {
    std::error_code ignored;
    std::filesystem::create_directories(base, ignored);
    std::filesystem::create_directory(Paths::Join(base, "Tesval Test Software"), ignored);
    std::filesystem::create_directory(Paths::Join(base, "IxoDB30"), ignored);
}
