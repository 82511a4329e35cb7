#pragma once
#include "anaerobic/run/TestView.h"
#include "anaerobic/run/ui/RunWindowLink.h"

// The run's view in the run window open when it was made. Ticks and data are
// always queued; an info line or a message box runs at once on the GUI thread
// and is queued with a copy of its text from any other, so no thread ever
// waits for the GUI thread.
class QtTestView : public TestView {
public:
    QtTestView() = default;

    // The state reaches the window through the user interface.
    void OnStateChanged(int state) override;
    void OnTick(std::int16_t seconds) override;
    void OnData(int cadence, int heartRate) override;
    void ShowInfo(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ShowLinkLost(bool lost) override;

private:
    RunWindowLink window_;
};
