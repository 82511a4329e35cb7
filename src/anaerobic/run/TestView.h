#pragma once
#include <string>

#include "anaerobic/run/TestObserver.h"

// What the run shows while it runs: the live cadence (rpm) and heart rate
// (bpm), info lines and messages. Every call returns without waiting for the
// window; texts are copied when needed.
class TestView : public TestObserver {
public:
    virtual void OnData(int cadence, int heartRate) = 0;
    virtual void ShowInfo(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // The link to the bike is lost (true) or back (false); told at each
    // change. A view that shows no link ignores it.
    virtual void ShowLinkLost(bool) {}
};
