#pragma once
#include "anaerobic/run/TestUserInterface.h"
#include "anaerobic/run/ui/RunWindowLink.h"

// The run's user interface in the run window open when it was made: state
// changes are queued; the test information is asked on the GUI thread only.
class QtTestUserInterface : public TestUserInterface {
public:
    QtTestUserInterface() = default;

    void OnStateChanged(int state) override;
    // The view shows the bout clock.
    void OnTick(std::int16_t seconds) override;
    // From another thread nothing is asked (the asking thread would wait for
    // the GUI thread while holding the run's locks): false.
    bool AskTestInfo(std::string& supervisor, std::string& information) override;

private:
    RunWindowLink window_;
};
