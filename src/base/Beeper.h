#pragma once
// Tones the program gives as feedback (the calibration wizard's beeps). The
// program installs its implementation at start-up; without one a tone is the
// terminal bell on stderr. Tests install a recording fake.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep(int frequencyHz, int durationMs) = 0;

    static Beeper& Instance();
    // Installs `beeper` (not owned; nullptr restores the fallback).
    static void Install(Beeper* beeper);
};
