#pragma once
// Keeps the settings a dialog test changes and restores them afterwards; the
// settings directory points into a temporary folder, so a Save writes there.
#include <filesystem>
#include <string>

#include "config/Settings.h"
#include "support/TempDir.h"

class ScopedSettings {
public:
    ScopedSettings()
        : root_("TESVAL_SETTINGS_ROOT", dir_.path()), common_("TESVAL_COMMON_DOCUMENTS_DIR", dir_.path()) {
        Settings& s = Settings::Instance();
        si_ = s.SI;
        borg_ = s.BorgOn;
        metronome_ = s.MetronomOn;
        tags_ = s.TagsOn;
        ranges_ = {s.F1L, s.F1H, s.F2L, s.F2H, s.F3L, s.F3H};
        automatic_ = s.AutomaticAstrand;
        level_ = s.AutomaticAstrandLevel;
        cooldown_ = s.Cooldown;
        comPort_ = s.ComPort;
        samplingVariable_ = s.SamplingVariable;
        inertia_ = FlywheelInertia;
    }
    ~ScopedSettings() {
        Settings& s = Settings::Instance();
        s.SI = si_;
        s.BorgOn = borg_;
        s.MetronomOn = metronome_;
        s.TagsOn = tags_;
        s.SetMaxHrFormulaRanges(ranges_[0], ranges_[1], ranges_[2], ranges_[3], ranges_[4], ranges_[5]);
        s.AutomaticAstrand = automatic_;
        s.AutomaticAstrandLevel = level_;
        s.Cooldown = cooldown_;
        s.ComPort = comPort_;
        s.SamplingVariable = samplingVariable_;
        FlywheelInertia = inertia_;
    }
    // The program's own folder under the temporary root, where a fresh
    // Settings::Load looks for "Settings.ini".
    std::string MakeSettingsDirectory() const {
        const std::string dir = dir_.path() + "/Tesval Test Software";
        std::filesystem::create_directories(dir);
        return dir;
    }

    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    TempDir dir_;
    ScopedEnv root_, common_;
    int si_;
    bool borg_, metronome_, tags_, automatic_, cooldown_;
    int level_, comPort_, samplingVariable_;
    float inertia_;
    std::array<int, 6> ranges_;
};
