#pragma once

// Hears the packets of the sprint ergometer's stream: flywheel pulses and
// heart beats with their time stamps (28-bit counts of the bike's 57600 Hz
// clock), and the bike's start event with its value.
class BikeObserver {
public:
    virtual ~BikeObserver() = default;
    virtual void OnPulse(int timeStamp) = 0;
    virtual void OnBeat(int timeStamp) = 0;
    virtual void OnEvent(int value) = 0;
};
