#pragma once
// Where a first start puts the settings and the database: the documents
// folder shared by every user of the machine, or the user's own. Both are
// folders that Settings::GetSettingsDirectory looks in.
#include <optional>
#include <string>

enum class SettingsLocation { AllUsers = 0, CurrentUser = 1 };

// A folder that cannot be used, and the system's reason.
struct SettingsFolderProblem {
    std::string folder;
    std::string reason;
};

// The base folder "Tesval/" of the location, ending with '/'.
std::string SettingsBaseFolder(SettingsLocation location);
// Why the base folder and its "Tesval Test Software" and "IxoDB30" could not
// be created or written, found without creating anything; nullopt when they can.
std::optional<SettingsFolderProblem> SettingsFoldersProblem(const std::string& base);
// Creates the base folder, and "Tesval Test Software" and "IxoDB30" in it;
// folders that exist stay as they are. Returns the first folder that could
// not be created or written, nullopt when all three are usable.
std::optional<SettingsFolderProblem> CreateSettingsFolders(const std::string& base);
