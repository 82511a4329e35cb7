#pragma once
// The simple system beep of the test windows and tool windows. The core makes
// no sound itself: the program installs its Qt beeper at start-up, tests
// install a recording one. Without one, beeps are silent.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;

    // The installed beeper, else a silent one.
    static Beeper& Instance();
    // Installs `beeper` (not owned; nullptr restores the silent one).
    static void Install(Beeper* beeper);
};
