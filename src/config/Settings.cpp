#include "config/Settings.h"

#include <atomic>
#include <cmath>

#include "base/IniFile.h"
#include "base/IxoConsoleLogger.h"
#include "base/Paths.h"
#include "base/SharedPlace.h"
#include "base/TextEncoding.h"
#include "base/UserPrompts.h"
#include "config/LanguageFile.h"

float FlywheelInertia = 0.91f;

namespace {

constexpr int kMaxUserName = 50;
constexpr int kMaxUserPhone = 30;

// Counted in UTF-16 units, as releases on Windows counted characters.
size_t CharacterCount(const std::string& text) { return TextEncoding::Utf8ToUtf16(text).size(); }

// The bare "Error" earlier releases showed first, then which file and why.
void ShowWriteError(const IniFile& ini) {
    UserPrompts::Instance().ShowMessage("Error\n" + ini.Path() + ": " + ini.Failure());
}

// What a key may hold. A value read outside it takes the key's default, so
// a damaged or hand-edited file never reaches the windows, the tests or the
// next save.
template <int Low, int High>
bool Within(int value) {
    return value >= Low && value <= High;
}
bool IsFlywheelSize(int kp) { return kp == 7 || kp == 10 || kp == 14; }
// The inertia dialog writes one digit and two decimals.
bool IsInertia(float value) { return std::isfinite(value) && value > 0 && value < 10; }

template <class Value>
using Check = bool (*)(Value);

void LogOutOfRange(const char* section, const char* key, const std::string& value,
                   const std::string& fallback) {
    CIxoConsoleLogger::Instance().Write("Settings.ini: [" + std::string(section) + "] " + key + "=" + value +
                                        " is out of range; " + fallback + " is used");
}

struct IniReader {
    const IniFile& ini;

    void Integer(const char* section, const char* key, int& member, int fallback,
                 Check<int> valid = nullptr) {
        member = ini.ReadInteger(section, key, fallback);
        if (valid && !valid(member)) {
            LogOutOfRange(section, key, std::to_string(member), std::to_string(fallback));
            member = fallback;
        }
    }
    void Boolean(const char* section, const char* key, bool& member, bool fallback) {
        member = ini.ReadBool(section, key, fallback);
    }
    void Text(const char* section, const char* key, std::string& member, const char* fallback,
              Check<const std::string&> valid = nullptr) {
        member = ini.ReadString(section, key, fallback);
        if (valid && !valid(member)) {
            LogOutOfRange(section, key, member, fallback);
            member = fallback;
        }
    }
    void Real(const char* section, const char* key, float& member, float fallback, Check<float> valid) {
        member = static_cast<float>(ini.ReadFloat(section, key, fallback));
        if (!valid(member)) {
            LogOutOfRange(section, key, std::to_string(member), std::to_string(fallback));
            member = fallback;
        }
    }
    // Stored as a flag: true is the metric system 1, false the U.S. system 2.
    void UnitSystem(const char* section, const char* key, int& member) {
        member = ini.ReadBool(section, key, true) ? 1 : 2;
    }
};

struct IniWriter {
    IniFile& ini;

    void Integer(const char* section, const char* key, int& member, int, Check<int> = nullptr) {
        ini.WriteInteger(section, key, member);
    }
    void Boolean(const char* section, const char* key, bool& member, bool) { ini.WriteBool(section, key, member); }
    void Text(const char* section, const char* key, std::string& member, const char*,
              Check<const std::string&> = nullptr) {
        ini.WriteString(section, key, member);
    }
    void Real(const char* section, const char* key, float& member, float, Check<float>) {
        ini.WriteFloat(section, key, static_cast<double>(member));
    }
    void UnitSystem(const char* section, const char* key, int& member) { ini.WriteBool(section, key, member == 1); }
};

// Applies `write` to the user's "Settings.ini"; without a settings directory
// nothing is written and false returned silently.
template <class Write>
bool StoreInSettingsFile(Write write, bool reportFailure) {
    std::string dir;
    if (Settings::GetSettingsDirectory(dir) < 0) return false;
    IniFile ini(Paths::Join(dir, "Settings.ini"));
    // A file that cannot be read is not overwritten: its unknown keys would be lost.
    if (ini.Load()) {
        write(ini);
        if (ini.Save()) return true;
    }
    if (reportFailure) ShowWriteError(ini);
    return false;
}

}  // namespace

// The order of the calls is the order of the keys in a new file.
template <class Io>
void Settings::Exchange(Io& io) {
    io.Integer("Settings", "Com", ComPort, 1, Within<1, 255>);
    io.UnitSystem("Settings", "SI", SI);
    io.Text("Settings", "UserName", UserName, "");
    io.Text("Settings", "UserPhone", UserPhone, "");
    io.Integer("Settings", "F1L", F1L, 0, Within<-1, 999>);
    io.Integer("Settings", "F1H", F1H, 999, Within<-1, 999>);
    io.Integer("Settings", "F2L", F2L, -1, Within<-1, 999>);
    io.Integer("Settings", "F2H", F2H, -1, Within<-1, 999>);
    io.Integer("Settings", "F3L", F3L, -1, Within<-1, 999>);
    io.Integer("Settings", "F3H", F3H, -1, Within<-1, 999>);
    io.Text("Settings", "SupervisorName", SupervisorName, "");
    io.Boolean("Settings", "Cooldown", Cooldown, false);
    io.Boolean("Settings", "ParadoxImported", ParadoxImported, false);
    io.Text("Database", "Alias", Alias, "IxoDB20");
    io.Text("Database", "Optional Path", DatabasePath, "");
    io.Text("General", "Country", Country, "Sweden");
    io.Boolean("General", "SI Units", SIUnits, true);
    io.Boolean("General", "Welcoming Screen", WelcomingScreen, true);
    io.Integer("Report", "Type", ReportType, 0, Within<0, 1>);
    io.Integer("Astrand Test", "Steady State HR", SteadyStateHR, 4, Within<1, 30>);
    io.Boolean("General Test", "Borg On", BorgOn, true);
    io.Boolean("General Test", "Metronom On", MetronomOn, true);
    io.Boolean("General Test", "Tags On", TagsOn, false);
    io.Boolean("General Test", "Automatic Astrand", AutomaticAstrand, true);
    io.Integer("General Test", "Automatic Astrand Level", AutomaticAstrandLevel, 1, Within<0, 3>);
    io.Text("Sync", "DB1", SyncDB[0], "");
    io.Text("Sync", "DB2", SyncDB[1], "");
    io.Text("Sync", "DB3", SyncDB[2], "");
    io.Text("Sync", "DB4", SyncDB[3], "");
    io.Text("Sync", "DB5", SyncDB[4], "");
    io.Integer("Sync", "Sync Selection", SyncSelection, -1, Within<-1, 4>);
    ExchangeMulti(io);
    io.Integer("Add-On", "Flywheel", Flywheel, 7, IsFlywheelSize);
    io.Text("Settings", "Language", Language, "English.xml", IsLanguageFileName);
    io.Real("Inertia", "value", FlywheelInertia, 0.91f, IsInertia);
    io.Integer("General", "LastTestType", LastTestType, 2);
    io.Integer("Zorq", "SamplingVariable", SamplingVariable, 2692, Within<1, 10000>);
    io.Boolean("Zorq", "Old Style Analyze", OldStyleAnalyze, false);
    io.Boolean("Zorq", "Print Graphs", PrintGraphs, true);
}

template <class Io>
void Settings::ExchangeMulti(Io& io) {
    io.Boolean("Multi", "Borg", MultiBorg, true);
    io.Boolean("Multi", "Cooldown", MultiCooldown, true);
    io.Integer("Multi", "Metronom", MultiMetronom, 50, Within<30, 120>);
    io.Integer("Multi", "Protocol", MultiProtocol, 0, Within<0, 4>);
    io.Boolean("Multi", "View", MultiView, true);
    io.Integer("Multi", "StartDelay", MultiStartDelay, 5, Within<1, 120>);
}

Settings::Settings() { Load(); }

Settings& Settings::Instance() {
    static Settings settings;
    return settings;
}

int Settings::GetSettingsDirectory(std::string& dir) {
    const std::string folder = "Tesval Test Software";
    dir = Paths::Join(Paths::SettingsRoot(), folder);
    if (Paths::IsDirectory(dir)) return 1;
    dir = Paths::Join(SharedPlace::Folder(), folder);
    if (Paths::IsDirectory(dir)) return 0;
    return -1;
}

bool Settings::Load() {
    std::string dir;
    if (GetSettingsDirectory(dir) < 0) return false;
    IniFile ini(Paths::Join(dir, "Settings.ini"));
    if (!ini.Load()) return false;
    IniReader reader{ini};
    Exchange(reader);
    return true;
}

bool Settings::Save() {
    return StoreInSettingsFile(
        [&](IniFile& ini) {
            IniWriter writer{ini};
            Exchange(writer);
        },
        true);
}

std::string Settings::GetComPortName() const { return "COM" + std::to_string(ComPort); }

bool Settings::SetComPort(int port) {
    ComPort = port;
    return true;
}

bool Settings::SetUserName(const std::string& name) {
    if (CharacterCount(name) > kMaxUserName) return false;
    UserName = name;
    return true;
}

bool Settings::SetUserPhone(const std::string& phone) {
    if (CharacterCount(phone) > kMaxUserPhone) return false;
    UserPhone = phone;
    return true;
}

void Settings::GetMaxHrFormulaRanges(int& f1l, int& f1h, int& f2l, int& f2h, int& f3l, int& f3h) const {
    f1l = F1L;
    f1h = F1H;
    f2l = F2L;
    f2h = F2H;
    f3l = F3L;
    f3h = F3H;
}

void Settings::SetMaxHrFormulaRanges(int f1l, int f1h, int f2l, int f2h, int f3l, int f3h) {
    F1L = f1l;
    F1H = f1h;
    F2L = f2l;
    F2H = f2h;
    F3L = f3l;
    F3H = f3h;
}

bool Settings::SetParadoxImported(bool imported) {
    ParadoxImported = imported;
    return true;
}

bool Settings::GetSyncDatabases(std::string& db1, std::string& db2, std::string& db3, std::string& db4,
                                std::string& db5) const {
    db1 = SyncDB[0];
    db2 = SyncDB[1];
    db3 = SyncDB[2];
    db4 = SyncDB[3];
    db5 = SyncDB[4];
    return true;
}

bool Settings::SetSyncDatabases(const std::string& db1, const std::string& db2, const std::string& db3,
                                const std::string& db4, const std::string& db5) {
    SyncDB = {db1, db2, db3, db4, db5};
    return true;
}

void Settings::SetLastTestType(LastTest type) {
    LastTestType = static_cast<int>(type);
    StoreInSettingsFile([&](IniFile& ini) { ini.WriteInteger("General", "LastTestType", LastTestType); },
                        false);
}

bool Settings::StoreCooldown(bool on) {
    Cooldown = on;
    return StoreInSettingsFile([&](IniFile& ini) { ini.WriteBool("Settings", "Cooldown", on); }, true);
}

bool Settings::StoreAutomaticAstrand(bool on) {
    AutomaticAstrand = on;
    return StoreInSettingsFile([&](IniFile& ini) { ini.WriteBool("General Test", "Automatic Astrand", on); },
                               true);
}

bool Settings::StoreAutomaticAstrandLevel(int level) {
    AutomaticAstrandLevel = level;
    return StoreInSettingsFile(
        [&](IniFile& ini) { ini.WriteInteger("General Test", "Automatic Astrand Level", level); }, true);
}

bool Settings::StoreMultiSettings() {
    return StoreInSettingsFile(
        [&](IniFile& ini) {
            IniWriter writer{ini};
            ExchangeMulti(writer);
        },
        true);
}

int Settings::GetFlywheelMax() const {
    // Only read here; the reference type must not be const before C++26.
    return std::atomic_ref<int>(const_cast<int&>(Flywheel)).load(std::memory_order_relaxed);
}

void Settings::SetFlywheelMax(int kp) { std::atomic_ref<int>(Flywheel).store(kp, std::memory_order_relaxed); }
