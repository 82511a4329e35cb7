#pragma once
// Drives a run window (TBaseTestForm and the kinds' windows) headless: a main
// window stand-in, a clock that moves only when the test moves it, and
// scripted modal dialogs.
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/ui/MainWindowAccess.h"
#include "exercise/frame/ui/IxoTimerDriver.h"
#include "support/ScriptedUiServices.h"
#include "support/WaitLimit.h"
#include "support/ui/RecordingShell.h"

// The main window as a run window sees it: the person, the change poll and the shell.
class FakeMainWindow : public MainWindowAccess {
public:
    QWidget* Window() override { return nullptr; }
    void SetSelection(const CIxoGroup*, const CIxoPerson* p) override { person = const_cast<CIxoPerson*>(p); }
    void SetSelectedGroupText(const std::string&) override {}
    void SetSelectedPersonText(const std::string&) override {}
    CIxoPerson* SelectedPerson() const override { return person; }
    CIxoGroup* SelectedGroup() const override { return nullptr; }
    void RefreshStatusBar() override {}
    void SetToolStates(const ToolButtonStates&) override {}
    UiServices& Ui() override { return ui; }
    void EnablePrintExport(bool, bool) override {}
    void SetPrintExportHandlers(QWidget*, PrintHandler, ExportHandler) override {}
    void OpenAnalysisWindow(AnalysisWindow, WindowContext&) override {}
    QTimer& TriggerTimer() override { return trigger; }
    void ImportOldDatabase() override {}
    void ReloadDatabase() override {}
    int RunSyncDatabases(WindowContext&) override { return 0; }
    ShellOpener& Shell() override { return shell; }
    bool CheckErgometerConnection() override {
        ++connectionChecks;
        return ergometerAnswers;
    }
    void ResumeDeviceSearch() override { ++searchResumed; }
    void ShowNewTests() override { ++newTestsShown; }

    // The context a factory entry hands a run window.
    WindowContext Context() {
        WindowContext context;
        context.mainWindow = this;
        context.person = person;
        return context;
    }

    CIxoPerson* person = nullptr;
    bool ergometerAnswers = true;
    int connectionChecks = 0;
    int searchResumed = 0;
    int newTestsShown = 0;
    QTimer trigger;
    RecordingShell shell;
    ScriptedUiServices ui;
};

// A clock for CIxoTimerDriver that moves only when the test moves it.
struct ManualClock {
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    CIxoTimer::Clock Get() {
        return [this] { return now; };
    }
};

// Moves the clock by `step` and lets the beat deliver what fell due, so one
// call of Beat(tick, clock, 500ms) is one tick of a running window.
inline void Beat(CIxoTimerDriver& beat, ManualClock& clock, std::chrono::milliseconds step) {
    clock.now += step;
    beat.Reschedule();
    QElapsedTimer guard;
    guard.start();
    while (!beat.IsPaused() && !beat.IsStopped() && beat.TimeUntilDue().count() == 0 &&
           guard.elapsed() < kWaitLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Answers the modal dialogs of a window in place of exec(): the handler for
// the dialog's type fills it and answers its result; a dialog without one is
// accepted. Each dialog is shown first (what it does on showing, it does here)
// and closed with its result, so it writes what it holds.
class DialogScript {
public:
    template <class D>
    void On(std::function<int(D&)> handler) {
        handlers_.push_back([handler](QDialog& dialog, int& result) {
            auto* typed = dynamic_cast<D*>(&dialog);
            if (!typed) return false;
            result = handler(*typed);
            return true;
        });
    }

    int Run(QDialog& dialog) {
        shown.push_back(dialog.metaObject()->className());
        dialog.show();
        int result = QDialog::Accepted;
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if ((*it)(dialog, result)) break;
        dialog.done(result);
        return result;
    }
    std::function<int(QDialog&)> Runner() {
        return [this](QDialog& dialog) { return Run(dialog); };
    }

    // Class names of the dialogs run, in order.
    std::vector<std::string> shown;

private:
    std::vector<std::function<bool(QDialog&, int&)>> handlers_;
};

// Processes events until `done` holds or the wait limit has passed; answers `done`.
inline bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = kWaitLimitMs) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}
