/*
 * Forwards the bout clock, the bike data and messages to the run window through its link. The
 * lambdas capture their values by copy, so a queued call does not depend on the caller's
 * variables.
 */
#include "anaerobic/run/ui/QtTestView.h"

#include <cstdint>

namespace {
// The window reads each value as the low 16 bits of a signed number.
int Low16(int value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }
}  // namespace

// The window gets its state messages from QtTestUserInterface.
void QtTestView::OnStateChanged(int) {}

void QtTestView::OnTick(std::int16_t seconds) {
    window_.Post([seconds](ZorqRunWindowSink& sink) { sink.OnTickMessage(seconds); });
}

void QtTestView::OnData(int cadence, int heartRate) {
    // Cut to 16 bits before posting: 70000 would arrive as 4464, and 40000 as -25536.
    window_.Post([cadence = Low16(cadence), heartRate = Low16(heartRate)](ZorqRunWindowSink& sink) {
        sink.OnDataMessage(cadence, heartRate);
    });
}

void QtTestView::ShowInfo(const std::string& text) {
    window_.SendOrPost([text](ZorqRunWindowSink& sink) { sink.OnInfoLineMessage(text); });
}

void QtTestView::ShowMessage(const std::string& text) {
    window_.SendOrPost([text](ZorqRunWindowSink& sink) { sink.OnMessageBoxMessage(text); });
}

void QtTestView::ShowLinkLost(bool lost) {
    window_.Post([lost](ZorqRunWindowSink& sink) { sink.OnLinkMessage(lost); });
}
