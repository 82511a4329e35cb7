/*
 * Passes state changes to the run window as posted calls, and asks for the test information by a
 * direct call, since its answer must come back.
 */
#include "anaerobic/run/ui/QtTestUserInterface.h"

void QtTestUserInterface::OnStateChanged(int state) {
    window_.Post([state](ZorqRunWindowSink& sink) { sink.OnStateMessage(state); });
}

void QtTestUserInterface::OnTick(std::int16_t) {}

bool QtTestUserInterface::AskTestInfo(std::string& supervisor, std::string& information) {
    Q_ASSERT_X(window_.OnWindowThread(), "AskTestInfo", "the test information is asked on the GUI thread");
    ZorqRunWindowSink* sink = window_.Sink();
    // Repeats the thread check because the assertion above is compiled out of release builds.
    if (!window_.OnWindowThread() || !sink) return false;
    return sink->OnAskInfoMessage(supervisor, information);
}
