/*
 * Stands in for a bike's panel by turning the controller's calls into public fields that a test
 * reads, and by handing back values that a test has put there. Single fields keep the latest
 * value, while the vectors keep the order of calls. The base class picks the beat through
 * ReplaceTimer, TestTick delivers it while it is the test's, and StopTimers ends it. The Borg
 * records also take the current second from the controller, so that a test can check when a change
 * came.
 */
#pragma once
// A multi-ergometer panel without a window: it keeps what the controller set
// and shows, over the real workload, lamp and seconds rules of MultiPanel. The
// beat is the test's to drive (OnIdleTick, OnTestTick); the panel only
// records which one runs.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "multi/MainMultiBikeCtrl.h"
#include "multi/MultiPanel.h"
#include "multi/SingleMultiTestCtrl.h"

class RecordingPanel : public MultiPanel {
public:
    // None lasts until the base class first asks for a timer; Stopped tells a beat that was ended
    // from one that never began.
    enum class Beat { None, Idle, Test, Stopped };

    RecordingPanel(SingleMultiTestCtrl& controller, bool separateWindow, int index)
        : MultiPanel(controller), separateWindow(separateWindow), index(index), bike_(controller) {}

    // Every suggestion since the last clear, and all of them ever.
    std::vector<std::string> suggestions, allSuggestions;
    // Counts the calls, also those made when no suggestion was showing.
    int clears = 0;
    struct Readings {
        int rpm, heartRate, powerTimesSix, force, seconds;
        bool inCooldown;
    };
    std::vector<Readings> readings;
    std::vector<MultiTestKind> testKinds;
    std::vector<int> workloadUnits;
    int maxHrLineDraws = 0, futureWorkloadDraws = 0, relayouts = 0;
    Beat beat = Beat::None;
    bool paused = false;
    // Each value the base class had shown, in order, so repeats are visible too.
    std::vector<unsigned> workloadShown;
    std::vector<int> lamps;

    std::string port, person;
    bool personLocked = false;
    PanelStrip strip = PanelStrip::NoPerson;
    // The full sequence of strips set; the NoPerson that `strip` starts with is not in it.
    std::vector<PanelStrip> strips;
    std::vector<PersonMenuGroup> personMenu;
    std::vector<MenuEntry> protocolMenu;
    bool personSettingsShown = false, personSettingsEnabled = false;
    int seatHeight = 0, maxHeartRate = 1, metronome = 50;
    bool protocolChoiceShown = false, choicesHidden = false;
    std::string protocolText;
    // The start values are the opposite of what the controller sets during a ride, so a test that
    // finds the buttons off or Stop on knows that a call was made.
    bool workloadButtonsEnabled = true, workloadButtonsVisible = true, stopEnabled = false;
    // Empty until ShowBorgColumn is called, which tells "never asked" from "hidden".
    std::optional<bool> borgColumn;
    std::string borgHeading;
    bool borgHeadingEnabled = false, borgBoxEnabled = false, borgHighlighted = false;
    struct BorgChange {
        bool enabled;
        int second;
        bool operator==(const BorgChange&) const = default;
    };
    // Gets an entry for every call, even one that repeats the state. The comparison operator lets
    // a test compare whole lists.
    std::vector<BorgChange> borgBoxChanges;
    std::vector<std::pair<int, std::string>> borgHeadings;  // second, text
    int borgIndex = 0;
    bool heartRateAlarm = false;
    // -1 means that no live reading has come in yet, since 0 could be a real one.
    int liveHeartRate = -1, liveRpm = -1;
    int blanks = 0;  // readings shown as "-"
    bool savePanelShown = false;
    std::string supervisor = "Sue", additionalInfo;
    ScreenRect design{0, 0, 671, 500};
    std::optional<ScreenRect> placed;
    bool shown = false;
    int broughtToFront = 0;
    // Set by a test to make BringToFront fail; the throw comes before the count, so
    // `broughtToFront` holds successes only.
    bool throwOnBringToFront = false;
    const bool separateWindow;
    const int index;

    // The beat the panel would deliver: runs the test tick and pauses as the driver would.
    bool TestTick() {
        // Without a running test beat nothing is delivered, and false tells the caller so. True
        // means that a tick was delivered, not that the test goes on.
        if (beat != Beat::Test || paused) return false;
        // A true from OnTestTick pauses the beat, and later calls deliver nothing until
        // ReplaceTimer clears the pause. The assignment comes after all that the tick did, so its
        // result also overrides a ReplaceTimer made within the tick.
        paused = OnTestTick();
        return true;
    }

    void AddChartPoint(int, int, int) override {}
    // The unnamed sixth argument is not recorded.
    void UpdateReadings(int rpm, int heartRate, int powerTimesSix, int force, int seconds, int,
                        bool inCooldown) override {
        readings.push_back({rpm, heartRate, powerTimesSix, force, seconds, inCooldown});
    }
    void ShowSuggestion(const std::string& text) override {
        suggestions.push_back(text);
        allSuggestions.push_back(text);
        // The base class keeps its own note of a showing suggestion, so an override has to report
        // it.
        MarkSuggestionShown();
    }
    // Empties the current list alone; `allSuggestions` keeps what was shown before.
    void ClearSuggestion() override {
        suggestions.clear();
        ++clears;
    }
    void DrawMaxHrLines() override { ++maxHrLineDraws; }
    void SetWorkloadUnit(int manualMode) override { workloadUnits.push_back(manualMode); }
    void SetTestKind(MultiTestKind kind) override {
        testKinds.push_back(kind);
        // As the panels do: a manual test's unit sets the range (here one range for every unit).
        if (kind == MultiTestKind::Manual) {
            // Goes through the override above, so a manual kind also adds an entry to
            // `workloadUnits`. Other kinds leave unit and range as they are.
            SetWorkloadUnit(Controller().ManualMode());
            SetWorkloadRange(0, 1500, 20, 10, 5, false);
        }
    }
    void Relayout() override { ++relayouts; }
    void DrawFutureWorkload() override { ++futureWorkloadDraws; }
    void StopTimers() override { beat = Beat::Stopped; }

    void SetPortText(const std::string& text) override { port = text; }
    void SetPersonText(const std::string& name) override { person = name; }
    void LockPerson() override { personLocked = true; }
    void SetStrip(PanelStrip s) override {
        strip = s;
        strips.push_back(s);
    }
    void SetPersonMenu(const std::vector<PersonMenuGroup>& groups) override { personMenu = groups; }
    void SetProtocolMenu(const std::vector<MenuEntry>& protocols) override { protocolMenu = protocols; }
    void ShowPersonSettings(bool s) override { personSettingsShown = s; }
    void EnablePersonSettings() override { personSettingsEnabled = true; }
    int SeatHeight() const override { return seatHeight; }
    void SetSeatHeight(int cm) override { seatHeight = cm; }
    int MaxHeartRate() const override { return maxHeartRate; }
    void SetMaxHeartRate(int bpm) override { maxHeartRate = bpm; }
    int MetronomeRpm() const override { return metronome; }
    void SetMetronomeRpm(int rpm) override { metronome = rpm; }
    void ShowProtocolChoice() override { protocolChoiceShown = true; }
    void SetProtocolText(const std::string& name) override { protocolText = name; }
    void HideChoices() override { choicesHidden = true; }
    void SetWorkloadButtonsEnabled(bool e) override { workloadButtonsEnabled = e; }
    void SetWorkloadButtonsVisible(bool v) override { workloadButtonsVisible = v; }
    void SetStopEnabled(bool e) override { stopEnabled = e; }
    void ShowBorgColumn(bool s) override { borgColumn = s; }
    void SetBorgHeading(const std::string& text) override {
        borgHeading = text;
        // Stamped with the second of the bike's last sample at the time of the call.
        borgHeadings.emplace_back(bike_.LastSample().Second, text);
    }
    void SetBorgHeadingEnabled(bool e) override { borgHeadingEnabled = e; }
    void SetBorgBoxEnabled(bool e) override {
        borgBoxEnabled = e;
        borgBoxChanges.push_back({e, bike_.LastSample().Second});
    }
    bool IsBorgBoxEnabled() const override { return borgBoxEnabled; }
    int BorgIndex() const override { return borgIndex; }
    void SetBorgHighlighted(bool h) override { borgHighlighted = h; }
    void SetHeartRateAlarm(bool alarm) override { heartRateAlarm = alarm; }
    void ShowLiveReadings(int heartRate, int rpm) override {
        liveHeartRate = heartRate;
        liveRpm = rpm;
    }
    void ShowSavePanel() override { savePanelShown = true; }
    std::string Supervisor() const override { return supervisor; }
    std::string AdditionalInfo() const override { return additionalInfo; }
    ScreenRect DesignGeometry() const override { return design; }
    void Place(const ScreenRect& rect) override { placed = rect; }
    void Show() override { shown = true; }
    void BringToFront() override {
        if (throwOnBringToFront) throw std::runtime_error("no window");
        ++broughtToFront;
    }

protected:
    // Starting either beat lifts a pause left by the one before; StopTimers leaves `paused` alone,
    // as the Stopped beat already blocks TestTick.
    void ReplaceTimer(bool test) override {
        beat = test ? Beat::Test : Beat::Idle;
        paused = false;
    }
    void ShowWorkloadValue(unsigned value) override { workloadShown.push_back(value); }
    void ShowLamp(int position) override { lamps.push_back(position); }
    void BlankReadings() override { ++blanks; }

private:
    // The records note the test's second, which no panel needs to know.
    const SingleMultiTestCtrl& bike_;
};
