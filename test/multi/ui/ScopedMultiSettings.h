#pragma once
// Keeps the [Multi] settings a test changes and restores them afterwards.
#include "config/Settings.h"

class ScopedMultiSettings {
public:
    ScopedMultiSettings() : saved_(Take()) {}
    ~ScopedMultiSettings() {
        Settings& s = Settings::Instance();
        s.MultiBorg = saved_.borg;
        s.MultiCooldown = saved_.cooldown;
        s.MultiMetronom = saved_.metronome;
        s.MultiProtocol = saved_.protocol;
        s.MultiView = saved_.view;
        s.MultiStartDelay = saved_.startDelay;
    }
    ScopedMultiSettings(const ScopedMultiSettings&) = delete;
    ScopedMultiSettings& operator=(const ScopedMultiSettings&) = delete;

private:
    struct Values {
        bool borg, cooldown;
        int metronome, protocol;
        bool view;
        int startDelay;
    };
    static Values Take() {
        const Settings& s = Settings::Instance();
        return {s.MultiBorg,     s.MultiCooldown, s.MultiMetronom,
                s.MultiProtocol, s.MultiView,     s.MultiStartDelay};
    }
    Values saved_;
};
