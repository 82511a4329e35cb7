#pragma once

// How the tool beeps. Tests install a recorder.
class ServiceBeeper {
public:
    virtual ~ServiceBeeper() = default;
    // The platform has no tone of a chosen pitch; the standard beep stands for it.
    virtual void Beep(int hertz, int milliseconds);

    static ServiceBeeper& Current();
    // Null restores the standard beeper; the caller keeps ownership.
    static void Install(ServiceBeeper* beeper);
};
