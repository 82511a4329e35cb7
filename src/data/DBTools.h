#pragma once
// The two person-related preferences kept in Settings (preferred country of
// new persons, SI units for person measures), mirrored in process-wide globals.
// The functions change only the Settings object; saving is the caller's business.
#include <functional>
#include <string>

class Settings;

// Whether person weights are shown in kilograms; false until start-up sets it.
extern bool SIPreferredFlag;
// The preferred country key as last read or written through DBTools.
extern std::string PreferredCountryCache;

namespace DBTools {

// An exception from Settings is shown with a fixed text and answered with ""
// (ReadPreferredCountry) or false (SIPreferred); the globals are set in every case.
std::string ReadPreferredCountry();
void SetPreferredCountry(const std::string& key);
bool SIPreferred();
void SetSIPreferred(bool on);

// Where the functions find the settings: Settings::Instance unless a test
// installs another way (one that throws, to reach the error path); an empty
// function restores the default.
void SetSettingsAccess(std::function<Settings&()> access);

}  // namespace DBTools
