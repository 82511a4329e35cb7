#pragma once
// The user's preferences, loaded from "Settings.ini" in the settings directory
// and written back as a whole by Save. Members without accessors are read and
// assigned directly by their users; a change reaches the file only through the
// next Save. Texts are UTF-8.
#include <array>
#include <string>

#include "config/LastTest.h"

// Flywheel inertia of the anaerobic ergometer, stored in the same file.
extern float FlywheelInertia;

class Settings {
public:
    int ReportType = 0;
    bool BorgOn = true;
    bool MetronomOn = true;
    bool Cooldown = false;
    bool TagsOn = false;
    int SteadyStateHR = 4;
    int ComPort = 1;
    int SI = 1;  // 1 metric, 2 U.S.
    std::string UserName;
    std::string UserPhone;
    std::string DatabasePath;
    std::string SupervisorName;
    // Age ranges of the three max-HR formulas; -1/-1 switches a formula off.
    // Ranges that overlap make the max-HR calculator throw, so without a
    // settings file formula 1 covers every age and the others are off.
    int F1L = 0, F1H = 999;
    int F2L = -1, F2H = -1;
    int F3L = -1, F3H = -1;
    std::string Alias;
    std::string Country;
    bool SIUnits = false;
    bool AutomaticAstrand = false;
    int AutomaticAstrandLevel = 0;
    bool ParadoxImported = false;
    std::array<std::string, 5> SyncDB;
    int SyncSelection = 0;
    bool WelcomingScreen = false;
    // Read by the ergometer's polling thread while the settings dialog may
    // change it: outside Load, go through GetFlywheelMax/SetFlywheelMax only.
    int Flywheel = 0;
    bool MultiBorg = false;
    bool MultiCooldown = false;
    int MultiMetronom = 0;
    int MultiProtocol = 0;
    bool MultiView = false;
    int MultiStartDelay = 0;
    std::string Language = "English.xml";
    int SamplingVariable = 0;  // x 10000
    bool OldStyleAnalyze = false;
    bool PrintGraphs = false;
    int LastTestType = -1;  // as stored: a LastTest code, or any other number when none was stored

    // Loads from the settings directory when there is one.
    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static Settings& Instance();

    // False when there is no settings directory (nothing changed) or the file
    // exists but cannot be read; a missing file or key gives the defaults.
    bool Load();
    // False without a message when there is no settings directory; on a
    // write failure shows "Error" and returns false.
    bool Save();

    // The folder that holds "Settings.ini", without a trailing '/':
    // 1 under the user's documents, 0 under the documents of all users,
    // -1 none (dir then holds the all-users candidate).
    static int GetSettingsDirectory(std::string& dir);

    int GetComPort() const { return ComPort; }
    std::string GetComPortName() const;
    bool SetComPort(int port);
    int GetSI() const { return SI; }
    const std::string& GetUserName() const { return UserName; }
    bool SetUserName(const std::string& name);  // refuses more than 50 characters
    const std::string& GetUserPhone() const { return UserPhone; }
    bool SetUserPhone(const std::string& phone);  // refuses more than 30 characters
    bool GetCooldown() const { return Cooldown; }
    int GetReportType() const { return ReportType; }
    void GetMaxHrFormulaRanges(int& f1l, int& f1h, int& f2l, int& f2h, int& f3l, int& f3h) const;
    void SetMaxHrFormulaRanges(int f1l, int f1h, int f2l, int f2h, int f3l, int f3h);
    const std::string& GetDatabasePath() const { return DatabasePath; }
    void SetDatabasePath(const std::string& path) { DatabasePath = path; }
    const std::string& GetCountry() const { return Country; }
    void SetCountry(const std::string& country) { Country = country; }
    bool GetSIUnits() const { return SIUnits; }
    void SetSIUnits(bool on) { SIUnits = on; }
    bool GetAutomaticAstrand() const { return AutomaticAstrand; }
    void SetAutomaticAstrand(bool on) { AutomaticAstrand = on; }
    int GetAutomaticAstrandLevel() const { return AutomaticAstrandLevel; }
    void SetAutomaticAstrandLevel(int level) { AutomaticAstrandLevel = level; }
    bool SetParadoxImported(bool imported);
    bool GetSyncDatabases(std::string& db1, std::string& db2, std::string& db3, std::string& db4,
                          std::string& db5) const;
    bool SetSyncDatabases(const std::string& db1, const std::string& db2, const std::string& db3,
                          const std::string& db4, const std::string& db5);
    int GetFlywheelMax() const;
    void SetFlywheelMax(int kp);
    const std::string& GetSupervisorName() const { return SupervisorName; }
    // Does not load the language file.
    void SetLanguage(const std::string& language) { Language = language; }

    // Set the member and write only its key (or the multi-ergometer keys) into
    // the user's "Settings.ini", leaving every other key as the file has it.
    // Without a settings directory nothing is written and false returned
    // silently; a failed write shows "Error" and returns false.
    void SetLastTestType(LastTest type);  // failures are silent
    bool StoreCooldown(bool on);
    bool StoreAutomaticAstrand(bool on);
    bool StoreAutomaticAstrandLevel(int level);
    bool StoreMultiSettings();

private:
    template <class Io>
    void Exchange(Io& io);
    template <class Io>
    void ExchangeMulti(Io& io);
};
