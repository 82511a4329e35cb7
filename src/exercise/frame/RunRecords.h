#pragma once
// The per-run records a run window owns and hands to its pre-test and
// end-of-test dialogs.
#include <string>

struct TestSettings {
    std::string Supervisor;
    std::string AdditionalInfo;
    bool Metronome = true;
    bool Borg = true;
    bool Tags = false;
};

struct TestPersonData {
    int Age = 0;
    int MaxHr = 0;  // bpm
    bool Female = false;
};
