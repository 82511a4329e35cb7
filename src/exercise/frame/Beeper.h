#pragma once
// How the test logic sounds a tone. The core makes no sound itself: the
// program installs its implementation, tests install a recording one.
class Beeper {
public:
    virtual ~Beeper() = default;

    virtual void Beep(unsigned frequencyHz, unsigned durationMs) = 0;

    // The installed instance, else one that stays silent.
    static Beeper& Instance();
    // Installs `beeper` (not owned; nullptr restores the silent one).
    static void Install(Beeper* beeper);
};
