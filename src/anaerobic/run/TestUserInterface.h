#pragma once
#include <string>

#include "anaerobic/run/TestObserver.h"

// What the run asks of the user.
class TestUserInterface : public TestObserver {
public:
    // Runs the test information dialog; true when it ran. Only the GUI
    // thread can ask: from any other thread nothing is asked and the answer is false.
    virtual bool AskTestInfo(std::string& supervisor, std::string& information) = 0;
};
