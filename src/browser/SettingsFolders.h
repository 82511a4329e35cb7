#pragma once
// Where a first start puts the settings and the database: the documents
// folder shared by every user of the machine, or the user's own. Both are
// folders that Settings::GetSettingsDirectory looks in.
#include <string>

enum class SettingsLocation { AllUsers = 0, CurrentUser = 1 };

// The base folder "Tesval/" of the location, ending with '/'.
std::string SettingsBaseFolder(SettingsLocation location);
// Creates the base folder, and "Tesval Test Software" and "IxoDB30" in it; folders that
// exist stay as they are and failures are left for the start-up to find.
void CreateSettingsFolders(const std::string& base);
