#pragma once
#include <functional>
#include <string>

class TesvalInterface;

// What the service set-up dialog shows and last knew of the ergometer. The
// choices are item indexes, -1 for none.
struct ServiceSetupValues {
    int weight = 0;   // "kg", "pounds"
    int distance = 0; // "km", "miles"
    int led = -1;     // every heartbeat, metronome
    int buzzer = -1;  // every heartbeat, metronome, off
    int bel = -1;     // every heartbeat, metronome
    std::string alarm = "on";
    int pedalReference = 65;
    int pedalMinimum = 30;
    int maxDeviation = 5;
    float cycleConstant = 1.0f;
    int cycleWhole = 1;
    int cycleHundredths = 0;
};

// The controls' contents at Save: edits as typed, choices as selected.
struct ServiceSetupControls {
    int weight = -1;
    int distance = -1;
    int led = -1;
    int buzzer = -1;
    int bel = -1;
    bool alarm = true;
    std::string pedalReference, pedalMinimum, maxDeviation, cycleWhole, cycleHundredths;
};

inline constexpr int kServiceSetupSteps = 13;

// The thirteen reads; `step` runs after each.
ServiceSetupValues ReadServiceSetup(TesvalInterface& ergometer, const std::function<void()>& step);

// Writes what differs from `lastKnown` and updates it; `step` runs after each of
// the ten variables. Returns the values the controls show afterwards.
ServiceSetupValues SaveServiceSetup(TesvalInterface& ergometer, const ServiceSetupControls& controls,
                                    ServiceSetupValues& lastKnown, const std::function<void()>& step);

// The whole part and hundredths of an "env cykelk" reply written with "." or ",".
void SplitCycleConstant(const std::string& reply, int& whole, int& hundredths);

// The hundredths spinner wants to show `proposed`: past either end it carries into
// the whole part instead (returns false: the change is refused).
bool CarryHundredths(int proposed, int& whole, int& hundredths);
