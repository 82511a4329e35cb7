#include "data/DBTools.h"

#include <exception>

#include "config/Settings.h"
#include "base/UserPrompts.h"

bool SIPreferredFlag = false;
std::string PreferredCountryCache;

namespace {

std::function<Settings&()>& Access() {
    static std::function<Settings&()> access;
    return access;
}

Settings& CurrentSettings() { return Access() ? Access()() : Settings::Instance(); }

// Runs `action`; an exception is shown with its own text, then `where`.
template <class F>
bool Guarded(F action, const char* where) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        UserPrompts::Instance().ShowMessage(e.what());
        UserPrompts::Instance().ShowMessage(where);
        return false;
    }
}

}  // namespace

namespace DBTools {

void SetSettingsAccess(std::function<Settings&()> access) { Access() = std::move(access); }

std::string ReadPreferredCountry() {
    std::string key;
    if (!Guarded([&] { key = CurrentSettings().GetCountry(); }, "Unexpected Error in: DBTools::ReadPreferredCountry"))
        key.clear();
    PreferredCountryCache = key;
    return key;
}

void SetPreferredCountry(const std::string& key) {
    Guarded([&] { CurrentSettings().SetCountry(key); }, "Unexpected Error in: DBTools::SetPreferredCountry.");
    PreferredCountryCache = key;
}

bool SIPreferred() {
    bool on = false;
    if (!Guarded([&] { on = CurrentSettings().GetSIUnits(); }, "Unexpected Error in: DBTools::SIPreferred")) on = false;
    SIPreferredFlag = on;
    return on;
}

void SetSIPreferred(bool on) {
    Guarded([&] { CurrentSettings().SetSIUnits(on); }, "Unexpected Error in: DBTools::SetSIPreferred.");
    SIPreferredFlag = on;
}

}  // namespace DBTools
