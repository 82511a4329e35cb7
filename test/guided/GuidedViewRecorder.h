/*
 * Replaces the real guide windows in the script tests, so that a test of many minutes runs at once
 * and leaves its traces in public fields. The script under test calls the overridden View methods,
 * and the test reads back what they stored. Operator input goes the other way: a test fills
 * `typed`, SetEntry moves one text per opening into `texts`, and the script fetches it through
 * EntryText. Time moves only in RunAlarms, which hands an armed alarm to the script; the script
 * may arm the next one during that call.
 */
#pragma once
// A guided window as the scripts see it, recording what they show and typing
// the operator's entries from a list. Alarms are kept, not timed: RunAlarms
// delivers each armed alarm in turn, as the window's clock would.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "guided/GuidedAstrandScript.h"
#include "guided/GuidedWhoScript.h"
#include "guided/GuidedYmcaScript.h"

// The base is a parameter because each script takes its own view type, and the recorder has to be
// of that type to be passed to it.
template <class View>
class GuidedViewRecorder : public View {
public:
    struct Entry {
        bool on = false;
        int low = 0, high = 0, position = 0;
    };
    struct Row {
        std::string first, second, third;
    };

    // What the operator types into the entry at each opening, in order.
    std::deque<std::string> typed;

    void ClearInfo() override { info.clear(); }
    void AddInfo(const std::string& line) override { info.push_back(line); }
    void StartCountdown(int seconds, const std::string& text) override { countdown = {seconds, text}; }
    // The reset keeps the two apart: a countdown that is still set means no comment came after it.
    void ShowComment(const std::string& text) override {
        countdown = {0, ""};
        comment = text;
    }
    void ShowPicture(GuidedPicture p) override { picture = p; }
    void StopPictures() override { picturesStopped = true; }
    void SetAlarm(int minute, int second) override { alarms.push_back({minute, second}); }
    void StartClock() override { clockRunning = true; }
    void StopClock() override { clockRunning = false; }
    void RunPacer(bool run) override { pacerRunning = run; }
    void HidePacer() override { pacerShown = false; }
    std::string EntryText(GuidedEntry entry) const override {
        // Uses find because operator[] would insert and cannot be called in a const method. An
        // entry without a text reads as empty.
        auto it = texts.find(entry);
        return it == texts.end() ? "" : it->second;
    }
    void SetEntry(GuidedEntry entry, bool on, int low, int high, int position) override {
        // Worked out before the next line overwrites the old state. The first call for an entry
        // finds a default Entry with `on` false and so counts as an opening. A further call with
        // `on` true only changes the range and takes nothing from `typed`.
        const bool opening = on && !entries[entry].on;
        entries[entry] = {on, low, high, position};
        if (!opening) return;
        openings.push_back({entry, entries[entry]});
        // With nothing left in `typed`, the entry holds its start position, as if the operator had
        // left it alone: opened at 85 it reads "85".
        texts[entry] = std::to_string(position);
        if (!typed.empty()) {
            texts[entry] = typed.front();
            typed.pop_front();
        }
    }
    void ClearEntry(GuidedEntry entry) override { texts[entry].clear(); }
    void ShowForce(const std::string& text) override { force = text; }
    void EnableForce(bool enabled) override { forceEnabled = enabled; }
    void ShowRow(int row, const std::string& first, const std::string& second,
                 const std::string& third) override {
        rows[row] = {first, second, third};
    }
    void ShowIndicator(int row) override { indicator = row; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowInformation(const std::string& text) override { informations.push_back(text); }
    void CloseAborted() override { closed = true; }
    void AskTestInfo(std::string& supervisor, std::string& additionalInfo) override {
        supervisor = this->supervisor;
        additionalInfo = this->additionalInfo;
    }
    void ShowAnalyzeButton() override { analyzeShown = true; }

    // Delivers the armed alarms until none is left or one lies beyond `until` (m:ss in seconds).
    void RunAlarms(GuidedScript& script, int until = 1 << 30) {
        // Alarms go out in the order they were armed, not sorted by time. Once the script leaves
        // Running the loop ends, so alarms can be left over.
        while (!alarms.empty() && script.GetState() == GuidedScript::State::Running) {
            const auto [minute, second] = alarms.front();
            // The limit itself still counts: 255 delivers an alarm at 4:15 and leaves one at 4:45.
            if (minute * 60 + second > until) return;
            // Removed before the script runs, because Alarm may call SetAlarm and change the
            // vector. `minute` and `second` are copies, so they outlive the erase.
            alarms.erase(alarms.begin());
            now = {minute, second};
            script.Alarm(minute, second);
        }
    }

    std::vector<std::string> info;
    std::pair<int, std::string> countdown;
    std::string comment;
    GuidedPicture picture = GuidedPicture::Still;
    bool picturesStopped = false;
    std::vector<std::pair<int, int>> alarms;
    std::pair<int, int> now;
    bool clockRunning = false;
    bool pacerRunning = false;
    bool pacerShown = true;
    std::map<GuidedEntry, Entry> entries;
    std::map<GuidedEntry, std::string> texts;
    // One copy per opening, in order, while `entries` holds just the latest state of each entry.
    std::vector<std::pair<GuidedEntry, Entry>> openings;
    std::string force;
    bool forceEnabled = true;
    std::map<int, Row> rows;
    int indicator = 0;
    std::vector<std::string> errors;
    std::vector<std::string> informations;
    bool closed = false;
    bool analyzeShown = false;
    std::string supervisor = "Sue";
    std::string additionalInfo;
};

class AstrandViewRecorder : public GuidedViewRecorder<AstrandGuideView> {
public:
    void SetWorkloadChoice(bool enabled, int selected) override {
        choiceEnabled = enabled;
        choiceSelected = selected;
    }
    bool choiceEnabled = false;
    int choiceSelected = -1;
};

class WhoViewRecorder : public GuidedViewRecorder<WhoGuideView> {
public:
    void ShowLevelHints(const std::array<std::string, 3>& power,
                        const std::array<std::string, 3>& heartRate) override {
        powerHints = power;
        heartRateHints = heartRate;
    }
    std::array<std::string, 3> powerHints, heartRateHints;
};

class YmcaViewRecorder : public GuidedViewRecorder<YmcaGuideView> {
public:
    void ShowTree(const YmcaWorkloadTree& t) override {
        tree = t;
        // A mark belongs to the tree it was made on, so a new tree starts with none.
        branchTaken = -1;
    }
    void MarkBranchTaken(int branch) override { branchTaken = branch; }
    void EnableStopButton(bool enabled) override { stopEnabled = enabled; }
    YmcaWorkloadTree tree;
    int branchTaken = -1;
    bool stopEnabled = false;
};
