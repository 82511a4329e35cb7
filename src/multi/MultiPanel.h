#pragma once
// The panel of one ergometer in a multi-ergometer test, as the bike test that
// owns it drives it (PanelOwner): a separate window or a row in the bar. The
// rules every panel shares live here: the workload it holds (through a
// WorkloadSelection), the cadence lamps (a MetronomePacer of three lamps a
// side), the seconds of the test tick and the two ticks' work. The layouts
// supply the drawing, the controls and the 500 ms timer.
#include <string>
#include <vector>

#include "exercise/frame/MetronomePacer.h"
#include "exercise/frame/WorkloadSelection.h"
#include "multi/MultiScreens.h"
#include "multi/MultiTestKind.h"
#include "multi/PanelOwner.h"
#include "multi/PanelSeconds.h"

// The colour of the person strip, which tells the bike's state.
enum class PanelStrip {
    NoPerson,      // light grey, the design colour
    PersonChosen,  // pale grey (separate windows only)
    Running,       // light blue
    Succeeded,     // light green
    Failed,        // light red: the start or the test failed
};

// A menu item: its caption and the ID of what it chooses.
struct MenuEntry {
    std::string caption;
    int id = 0;
};

// One group of the person menu with its members.
struct PersonMenuGroup {
    MenuEntry group;
    std::vector<MenuEntry> persons;
};

class MultiPanel {
public:
    static constexpr int kLampLevels = 3;

    explicit MultiPanel(PanelOwner& controller) : controller_(controller), pacer_(kLampLevels) {}
    virtual ~MultiPanel() = default;
    MultiPanel(const MultiPanel&) = delete;
    MultiPanel& operator=(const MultiPanel&) = delete;

    // ---- drawing, by layout ----
    virtual void AddChartPoint(int seconds, int rpm, int heartRate) = 0;
    // Only rpm, heart rate and seconds are shown; the workload shown is the
    // controller's.
    virtual void UpdateReadings(int rpm, int heartRate, int powerTimesSix, int force, int seconds,
                                int display, bool inCooldown) = 0;
    virtual void ShowSuggestion(const std::string& text) = 0;
    virtual void ClearSuggestion() = 0;
    virtual void DrawMaxHrLines() = 0;
    // A manual test's unit by ManualModeIndex; sets the workload range.
    virtual void SetWorkloadUnit(int manualMode) = 0;
    virtual void SetTestKind(MultiTestKind kind) = 0;
    virtual void Relayout() = 0;
    virtual void DrawFutureWorkload() = 0;

    // ---- timers: one 500 ms beat at a time ----
    // The idle beat before the start: OnIdleTick.
    void StartIdleTimer() { ReplaceTimer(false); }
    // The test beat: OnTestTick; the cadence lamp starts at the far left.
    void StartTestTimer();
    // Stops the beat for good.
    virtual void StopTimers() = 0;
    // What the beats run.
    void OnIdleTick();
    // True when the controller's test is finished: the beat pauses then, and
    // a tick already due reaches the finished test no more.
    bool OnTestTick();

    // ---- workload ----
    // A maximum below the minimum keeps the range and the value; a step of 0
    // keeps that step.
    void SetWorkloadRange(unsigned minimum, unsigned maximum, unsigned largeStep, unsigned mediumStep,
                          unsigned smallStep, bool tenths);
    // Clears the changed flag.
    unsigned GetWorkload() { return workload_.GetValue(); }
    // False, changing nothing, off the small step or outside the range.
    bool SetWorkload(unsigned value);
    bool IsWorkloadChanged() const { return workload_.IsModified(); }
    const WorkloadSelection& Workload() const { return workload_; }
    // The minus and plus buttons: a press steps at once; Repeat answers the
    // interval to the next repeat while the button is held.
    void PressWorkloadButton(bool up);
    int RepeatWorkloadButton();

    // ---- cadence lamps ----
    // Moves the lit lamp one step towards the deviation from the metronome.
    void ShowCadence(int rpm);
    int LampPosition() const { return pacer_.Position(); }

    // ---- seconds of the test tick ----
    const PanelSeconds& Seconds() const { return seconds_; }
    // Layouts call it whenever a suggestion is shown.
    void MarkSuggestionShown() { seconds_.MarkShown(); }

    // ---- controls the controller reaches ----
    virtual void SetPortText(const std::string& port) = 0;
    virtual void SetPersonText(const std::string& name) = 0;
    // The person can no longer be chosen.
    virtual void LockPerson() = 0;
    virtual void SetStrip(PanelStrip strip) = 0;
    virtual void SetPersonMenu(const std::vector<PersonMenuGroup>& groups) = 0;
    virtual void SetProtocolMenu(const std::vector<MenuEntry>& protocols) = 0;
    virtual void ShowPersonSettings(bool shown) = 0;
    // Seat height, maximal heart rate and metronome become editable.
    virtual void EnablePersonSettings() = 0;
    virtual int SeatHeight() const = 0;
    virtual void SetSeatHeight(int centimetres) = 0;
    virtual int MaxHeartRate() const = 0;
    virtual void SetMaxHeartRate(int bpm) = 0;
    virtual int MetronomeRpm() const = 0;
    virtual void SetMetronomeRpm(int rpm) = 0;
    // Incremental tests: the protocol label shows in the person settings,
    // which come to the front.
    virtual void ShowProtocolChoice() = 0;
    virtual void SetProtocolText(const std::string& name) = 0;
    // At the start: the protocol label and the person settings go.
    virtual void HideChoices() = 0;
    virtual void SetWorkloadButtonsEnabled(bool enabled) = 0;
    virtual void SetWorkloadButtonsVisible(bool visible) = 0;
    virtual void SetStopEnabled(bool enabled) = 0;
    // Row panels show the Borg column only with Borg.
    virtual void ShowBorgColumn(bool shown) = 0;
    virtual void SetBorgHeading(const std::string& text) = 0;
    virtual void SetBorgHeadingEnabled(bool enabled) = 0;
    virtual void SetBorgBoxEnabled(bool enabled) = 0;
    virtual bool IsBorgBoxEnabled() const = 0;
    // The chosen item of the Borg box, 0 for "6".
    virtual int BorgIndex() const = 0;
    // The Borg box blinks while it waits for a rating.
    virtual void SetBorgHighlighted(bool highlighted) = 0;
    // The heart rate shown red on its panel's colour (false) or reversed (true).
    virtual void SetHeartRateAlarm(bool alarm) = 0;
    // Heart rate and cadence before the start.
    virtual void ShowLiveReadings(int heartRate, int rpm) = 0;
    // While the ergometer's link is lost the readings show "-", since what
    // they showed was measured before, and the message saying so stays.
    void ShowLinkLost(bool lost);
    bool IsLinkLostShown() const { return linkLost_; }
    virtual void ShowSavePanel() = 0;
    virtual std::string Supervisor() const = 0;
    virtual std::string AdditionalInfo() const = 0;
    // Separate windows: the window's design rectangle, and where it goes.
    virtual ScreenRect DesignGeometry() const = 0;
    virtual void Place(const ScreenRect& rect) = 0;
    virtual void Show() = 0;
    virtual void BringToFront() = 0;

protected:
    // Replaces the running beat (if any) by a new one that runs OnTestTick
    // (test) or OnIdleTick, and pauses itself once OnTestTick answers true.
    virtual void ReplaceTimer(bool test) = 0;
    // The workload label.
    virtual void ShowWorkloadValue(unsigned value) = 0;
    // Lights the cadence lamp of a position -3..3 (0: only the two centre lamps).
    virtual void ShowLamp(int position) = 0;
    // Heart rate and cadence show "-".
    virtual void BlankReadings() = 0;

    PanelOwner& Controller() const { return controller_; }

private:
    PanelOwner& controller_;
    WorkloadSelection workload_;
    MetronomePacer pacer_;
    PanelSeconds seconds_;
    bool linkLost_ = false;
};
