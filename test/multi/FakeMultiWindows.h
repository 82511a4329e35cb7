/*
 * Implements the interfaces a multi-ergometer test uses to reach its surroundings, answering with
 * values the test sets beforehand and noting the calls that come in. The window factory, main
 * window and analysis opener hold only references to the bar, state struct and list that the test
 * supplies, so those must outlive the fakes. In return, the test can still read the results after
 * a fake is destroyed. Callbacks let a test run its own code in the middle of a call, at closing
 * or when the device search resumes.
 */
#pragma once
// The program around a multi-ergometer test, without windows: a scripted
// settings dialog, a recording bar, monitors, main window and analysis opener,
// and a factory of RecordingPanels.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "multi/AnalysisOpener.h"
#include "multi/MainWindowControl.h"
#include "multi/MultiBar.h"
#include "multi/MultiScreens.h"
#include "multi/MultiSettingsChoice.h"
#include "multi/MultiWindowFactory.h"
#include "multi/RecordingPanel.h"

class ScriptedSettingsChoice : public MultiSettingsChoice {
public:
    ScriptedSettingsChoice(MultiChoice choice, bool accept) : choice_(std::move(choice)), accept_(accept) {}
    bool Ask(MultiChoice& choice) override {
        // The choice is overwritten even when the answer is false, so a caller has to go by the
        // return value and not by whether the choice changed.
        choice = choice_;
        return accept_;
    }

private:
    MultiChoice choice_;
    bool accept_;
};

struct FakeBar : MultiBar {
    bool shown = false, closed = false, startTimerStopped = false, controllerGone = false;
    int repaints = 0;
    std::string caption, workloadHeading;
    bool startButtons = false, save = false;
    // Geometry() answers this until a Place call replaces it; a test can also set it directly.
    ScreenRect geometry{0, 0, 1031, 120};
    int labelPanelHeight = 30;
    // Empty means the bar was never placed that way. One placement doesn't clear the other, so
    // after both calls both are set and only geometry tells which came last.
    std::optional<ScreenRect> strip, stack;
    // Stays empty until PlaceAsStack is called, which keeps "not told" apart from "told false".
    std::optional<bool> borgColumn;
    // What closing does beyond noting it: the program's bar deletes its controller.
    std::function<void()> onClose;

    void Show() override { shown = true; }
    void Close() override {
        closed = true;
        // closed is already true when the callback runs. If the callback deletes the controller,
        // that happens before Close() returns, so a controller that called it must not touch its
        // members afterwards. An empty std::function would throw when called, hence the check.
        if (onClose) onClose();
    }
    void Repaint() override { ++repaints; }
    void StopStartTimer() override { startTimerStopped = true; }
    void ControllerGone() override { controllerGone = true; }
    void SetCaption(const std::string& text) override { caption = text; }
    std::string Heading() const override { return "Multi Ergometer Test"; }
    void SetWorkloadHeading(const std::string& text) override { workloadHeading = text; }
    void SetStartButtonsEnabled(bool enabled) override { startButtons = enabled; }
    void SetSaveEnabled(bool enabled) override { save = enabled; }
    ScreenRect Geometry() const override { return geometry; }
    int LabelPanelHeight() const override { return labelPanelHeight; }
    void PlaceAsStrip(const ScreenRect& rect) override {
        strip = rect;
        geometry = rect;
    }
    void PlaceAsStack(const ScreenRect& rect, bool borg) override {
        stack = rect;
        borgColumn = borg;
        geometry = rect;
    }
};

// Builds a panel in place of a RecordingPanel (the window tests' real panels).
using PanelMaker =
    std::function<std::unique_ptr<MultiPanel>(SingleMultiTestCtrl&, bool separateWindow, int index)>;

// Outlives the controller (the test keeps it), since the program's bar outlives it too.
class FakeWindowFactory : public MultiWindowFactory {
public:
    explicit FakeWindowFactory(FakeBar& bar, PanelMaker makePanel = {})
        : bar_(bar), makePanel_(std::move(makePanel)) {}
    // Each call hands out the same bar, with whatever it recorded earlier; the pointer passes no
    // ownership.
    MultiBar* CreateBar(MainMultiBikeCtrl&) override { return &bar_; }
    std::unique_ptr<MultiPanel> CreatePanel(SingleMultiTestCtrl& controller, bool separateWindow,
                                            int index) override {
        // A maker given by the test takes over completely; without one, a RecordingPanel is built.
        // Either way the caller owns the panel.
        if (makePanel_) return makePanel_(controller, separateWindow, index);
        return std::make_unique<RecordingPanel>(controller, separateWindow, index);
    }

private:
    FakeBar& bar_;
    PanelMaker makePanel_;
};

class FakeScreens : public MultiScreens {
public:
    explicit FakeScreens(std::vector<ScreenRect> monitors, int mainMonitor = 0)
        : monitors_(std::move(monitors)), main_(mainMonitor) {}
    std::vector<ScreenRect> Monitors() const override { return monitors_; }
    int MainWindowMonitor() const override { return main_; }

private:
    std::vector<ScreenRect> monitors_;
    int main_;
};

struct MainWindowState {
    bool enabled = true;
    int repaints = 0;
    // Two shows and one take-back leave 1; a test expecting balanced calls looks for 0.
    int waitCursors = 0;  // shown minus taken back
    int searchResumed = 0;
    int newTestsShown = 0;
    // Runs when the search is resumed, to look at what the test left behind.
    std::function<void()> onResume;
};

class RecordingMultiMainWindow : public MainWindowControl {
public:
    explicit RecordingMultiMainWindow(MainWindowState& state) : state_(state) {}
    void Disable() override { state_.enabled = false; }
    void Enable() override { state_.enabled = true; }
    void Repaint() override { ++state_.repaints; }
    void SetWaitCursor(bool on) override { state_.waitCursors += on ? 1 : -1; }
    void ResumeDeviceSearch() override {
        // Counted before the callback, so onResume already sees 1 during the first resume.
        ++state_.searchResumed;
        if (state_.onResume) state_.onResume();
    }
    void ShowNewTests() override { ++state_.newTestsShown; }

private:
    MainWindowState& state_;
};

struct OpenedAnalysis {
    TestKind kind;
    int personId, testId;
    bool metric;
};

class RecordingAnalysisOpener : public AnalysisOpener {
public:
    RecordingAnalysisOpener(std::vector<OpenedAnalysis>& opened, bool throws = false)
        : opened_(opened), throws_(throws) {}
    void Open(TestKind kind, int personId, int testId, bool metric) override {
        // Recorded before the throw, so a test of a failing opening can still check what was asked
        // for.
        opened_.push_back({kind, personId, testId, metric});
        if (throws_) throw std::runtime_error("the window could not be built");
    }

private:
    std::vector<OpenedAnalysis>& opened_;
    bool throws_;
};
