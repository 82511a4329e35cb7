/*
 * Runs the work of one panel's idle and test beats, and passes workload and cadence changes
 * through the selection and the pacer to the layout's drawing methods.
 */
#include "multi/MultiPanel.h"

void MultiPanel::StartTestTimer() {
    pacer_.Start();
    seconds_.RestartTicks();
    ReplaceTimer(true);
}

void MultiPanel::OnIdleTick() {
    controller_.ApplyWorkloadChange();
    controller_.ShowIdleReadings();
}

bool MultiPanel::OnTestTick() {
    if (controller_.IsFinished()) return true;
    // Tick stands first so that it runs even while the link is lost; only the clearing is skipped
    // then.
    if (seconds_.Tick() && !linkLost_) ClearSuggestion();
    controller_.OnTick();
    return controller_.IsFinished();
}

void MultiPanel::ShowLinkLost(bool lost) {
    linkLost_ = lost;
    if (lost) BlankReadings();
}

void MultiPanel::SetWorkloadRange(unsigned minimum, unsigned maximum, unsigned largeStep, unsigned mediumStep,
                                  unsigned smallStep, bool tenths) {
    // The selection takes the steps smallest first, the reverse of this method's parameters.
    workload_.SetRange(minimum, maximum, tenths, smallStep, mediumStep, largeStep);
    ShowWorkloadValue(workload_.Value());
}

bool MultiPanel::SetWorkload(unsigned value) {
    if (!workload_.SetValue(value)) return false;
    ShowWorkloadValue(value);
    return true;
}

void MultiPanel::PressWorkloadButton(bool up) {
    workload_.Press(up, workload_.SmallStep());
    ShowWorkloadValue(workload_.Value());
}

int MultiPanel::RepeatWorkloadButton() {
    const int next = workload_.Repeat();
    ShowWorkloadValue(workload_.Value());
    return next;
}

void MultiPanel::ShowCadence(int rpm) {
    // The target is read anew on each call, before the beat, so an edited metronome counts at
    // once.
    pacer_.SetTargetRpm(static_cast<unsigned>(MetronomeRpm()));
    pacer_.SetActualRpm(rpm);
    ShowLamp(pacer_.Beat());
}
