#pragma once
// The controller of one multi-ergometer test: one test kind on several
// ergometers, one person, port and panel each, under one bar. It asks for the
// settings, builds the bar and one SingleMultiTestCtrl per ticked ergometer,
// starts the tests together or one after another, and at the end stores and
// analyses the results. The main window stays visible but disabled while it
// exists. Its bar owns it: closing the bar deletes it.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "multi/BikeOwner.h"
#include "multi/MultiServices.h"
#include "multi/MultiSettingsChoice.h"
#include "multi/SingleMultiTestCtrl.h"

class MultiBar;

class MainMultiBikeCtrl : public BikeOwner {
public:
    // Disables the main window.
    explicit MainMultiBikeCtrl(MultiServices services);
    // Stops and deletes every bike's test (running ones too) and enables the
    // main window again; once the ports are free, the main window's ergometer
    // search runs again.
    ~MainMultiBikeCtrl() override;
    MainMultiBikeCtrl(const MainMultiBikeCtrl&) = delete;
    MainMultiBikeCtrl& operator=(const MainMultiBikeCtrl&) = delete;

    // The settings dialog, then the bar and the bikes with their panels.
    // False, building nothing, when the dialog was cancelled or no ergometer
    // was ticked. Exceptions pass to the caller.
    bool Run();
    // Creates and starts every bike's test. A manual force or oxygen-uptake
    // mode on a version-3 ergometer is not started; that is said once.
    void StartAll();
    // One bike of the delayed start: false when index is past the last bike,
    // so the chain ends.
    bool StartBike(unsigned index);
    // When a bike's test beat starts from `now`: the bikes Start All starts
    // within 50 ms of the first beat from the first one's start, so that their
    // ticks fall due at one moment and every window repaints after all have
    // ticked, instead of each tick waiting behind the repaints of the windows
    // before it.
    std::chrono::steady_clock::time_point BeatStart(std::chrono::steady_clock::time_point now) override;
    // Stores every successful or stopped test not stored yet and opens its
    // analysis; once all are stored, names the bikes that never started and
    // closes the bar. A failed store leaves its bike unsaved and the bar open
    // with "Save && Analyse" enabled. The main window shows the new tests.
    void SaveAndAnalyse();
    // The bar's Close: with tests running or not stored, asks once whether to
    // stop them; then offers to store the finished ones. After a store that
    // failed, with no test running, it asks instead whether to store them
    // again, to discard them or to keep the bar. False: the bar stays.
    bool MayClose();
    void TileSeparateWindows();
    void StackPanels(int count);
    // Stops at the first panel that throws.
    void BringPanelsToFront();
    void UpdateStartButtons() override;
    void UpdateSaveButton() override;

    // The options every bike reads.
    MultiTestKind Kind() const override { return options_.kind; }
    bool Cooldown() const override { return options_.cooldown; }
    int Metronome() const override { return options_.metronome; }
    bool Borg() const override { return options_.borg; }
    int ManualMode() const override { return options_.manualMode; }
    bool SeparateWindows() const override { return options_.separateWindows; }

    MultiBar* Bar() const override { return bar_; }
    MultiWindowFactory& Windows() const override { return *services_.windows; }
    const MultiScreens& Screens() const override { return *services_.screens; }
    const Test::BikeSource& Bikes() const override { return services_.bikes; }
    const std::vector<std::unique_ptr<SingleMultiTestCtrl>>& BikeControllers() const { return bikes_; }

private:
    // Creates and starts one bike; false when its test could not be created.
    bool CreateAndStart(SingleMultiTestCtrl& bike);
    void ShowUnableToStart();
    void LabelBar();
    // SaveAndAnalyse without the close: true when every storable test is stored.
    bool StoreFinished();
    // Stores the bike's result and opens its analysis; false when it was not stored.
    bool StoreAndOpen(SingleMultiTestCtrl& bike);
    void OpenAnalysis(TestKind kind, int personId, int testId);

    MultiServices services_;
    MultiBar* bar_ = nullptr;
    std::vector<std::unique_ptr<SingleMultiTestCtrl>> bikes_;
    MultiChoice options_;
    bool unableToStartShown_ = false;
    bool storeFailed_ = false;
    bool startingAll_ = false;
    std::optional<std::chrono::steady_clock::time_point> allStart_;
};
