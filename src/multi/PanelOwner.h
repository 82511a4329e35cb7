#pragma once
// What a multi-ergometer panel asks of the bike test that owns and drives it
// (SingleMultiTestCtrl). The panel and its layouts know the test only through
// this, so the test includes its panel and never the other way round.
#include <chrono>

class CIxoPerson;
class CIxoRampProtocol;

class PanelOwner {
public:
    virtual ~PanelOwner() = default;

    // ---- the panel's beats ----
    // Before the start, on the idle beat.
    virtual void ApplyWorkloadChange() = 0;
    virtual void ShowIdleReadings() = 0;
    // The 500 ms test tick.
    virtual void OnTick() = 0;
    virtual bool IsFinished() const = 0;
    // The moment the test tick beats from, given `now`: bikes started together share one.
    virtual std::chrono::steady_clock::time_point BeatStart(std::chrono::steady_clock::time_point now) = 0;

    // ---- the panel's controls ----
    // The menus' choices, by ID; an ID that is gone chooses nothing.
    virtual void OnPersonSelected(int personId) = 0;
    virtual void OnProtocolSelected(int protocolId) = 0;
    // The maximal heart rate the operator set on the panel.
    virtual void TakeMaxHrFromPanel() = 0;
    // The panel's Stop button.
    virtual void Stop() = 0;

    // ---- what the panel draws ----
    // The workload last taken from the panel or announced by the test, in the kind's unit.
    virtual unsigned CurrentWorkload() const = 0;
    virtual int MaxHr() const = 0;
    // The chosen person, or null.
    virtual const CIxoPerson* Person() const = 0;
    // The chosen incremental protocol, or null.
    virtual const CIxoRampProtocol* Protocol() const = 0;
    // The multi test's manual mode (ManualModeIndex), which sets a manual test's unit.
    virtual int ManualMode() const = 0;
};
