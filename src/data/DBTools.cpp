#include "data/DBTools.h"

#include <exception>

#include "app/Settings.h"
#include "base/UserPrompts.h"

bool SIPreferredFlag = false;
std::string PreferredCountryCache;

namespace {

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

std::string ReadPreferredCountry() {
    std::string key;
    if (!Guarded([&] { key = Settings::Instance().GetCountry(); }, "Unexpected Error in: DBTools::ReadPreferredCountry"))
        key.clear();
    PreferredCountryCache = key;
    return key;
}

void SetPreferredCountry(const std::string& key) {
    Guarded([&] { Settings::Instance().SetCountry(key); }, "Unexpected Error in: DBTools::SetPreferredCountry.");
    PreferredCountryCache = key;
}

bool SIPreferred() {
    bool on = false;
    if (!Guarded([&] { on = Settings::Instance().GetSIUnits(); }, "Unexpected Error in: DBTools::SIPreferred")) on = false;
    SIPreferredFlag = on;
    return on;
}

void SetSIPreferred(bool on) {
    Guarded([&] { Settings::Instance().SetSIUnits(on); }, "Unexpected Error in: DBTools::SetSIPreferred.");
    SIPreferredFlag = on;
}

}  // namespace DBTools
