#pragma once
// How the program sounds: the simple system beep of the windows and the tones
// of the test logic and the calibration. The core makes no sound itself: the
// program installs its Qt beeper at start-up, tests install a recording one.
// Without one, every sound is silent.
class Beeper {
public:
    virtual ~Beeper() = default;
    // The simple system beep.
    virtual void Beep() = 0;
    // A tone of a given pitch and length; a beeper that cannot play tones beeps.
    virtual void Tone(unsigned frequencyHz, unsigned durationMs) { Beep(); }

    // The installed beeper, else a silent one.
    static Beeper& Instance();
    // Installs `beeper` (not owned; nullptr restores the silent one).
    static void Install(Beeper* beeper);
};
