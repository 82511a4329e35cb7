#pragma once
// What a multi-ergometer test gets from the program: its Qt windows, the
// screens, the main window, the analysis windows and the settings dialog
// over the serial ports present.
#include <QWidget>

#include "base/ui/WindowContext.h"
#include "exercise/frame/IxoTimer.h"
#include "multi/MultiServices.h"
#include "multi/ui/MainMultiForm.h"

class MainWindowAccess;
class SerialPortLister;

// The bar and the panels; rows are docked into the bar made last.
class QtMultiWindowFactory : public MultiWindowFactory {
public:
    explicit QtMultiWindowFactory(CIxoTimer::Clock clock = {}) : clock_(std::move(clock)) {}
    MultiBar* CreateBar(MainMultiBikeCtrl& controller) override;
    std::unique_ptr<MultiPanel> CreatePanel(SingleMultiTestCtrl& controller, bool separateWindow,
                                            int index) override;

private:
    CIxoTimer::Clock clock_;
    TMainMultiForm* bar_ = nullptr;
};

// The screens Qt knows, the primary one first.
class QtMultiScreens : public MultiScreens {
public:
    explicit QtMultiScreens(QWidget* mainWindow) : mainWindow_(mainWindow) {}
    std::vector<ScreenRect> Monitors() const override;
    int MainWindowMonitor() const override;

private:
    QWidget* mainWindow_;
};

// The settings dialog, run through the program's modal runner.
class QtMultiSettingsChoice : public MultiSettingsChoice {
public:
    explicit QtMultiSettingsChoice(SerialPortLister& ports) : ports_(ports) {}
    bool Ask(MultiChoice& choice) override;

private:
    SerialPortLister& ports_;
};

class QtMainWindowControl : public MainWindowControl {
public:
    explicit QtMainWindowControl(MainWindowAccess* mainWindow);
    void Disable() override;
    void Enable() override;
    void Repaint() override;
    void SetWaitCursor(bool on) override;
    void ResumeDeviceSearch() override;
    void ShowNewTests() override;

private:
    MainWindowAccess* mainWindow_;
    QWidget* window_;
};

class QtAnalysisOpener : public AnalysisOpener {
public:
    explicit QtAnalysisOpener(MainWindowAccess* mainWindow) : mainWindow_(mainWindow) {}
    // Throws when the kind's window could not be built.
    void Open(TestKind kind, int personId, int testId, bool metric) override;

private:
    MainWindowAccess* mainWindow_;
};

// While a multi-ergometer test exists: its bar comes forward, out of the task
// bar if it was minimised, and the answer is true.
bool RaiseMultiErgometerTest();

// The window factory's entry of the Multi command: Accepted when the test's
// bar is up (it owns the test then, and the ports until it ends), Rejected
// when the dialog was cancelled or no ergometer ticked. Exceptions reach the
// command.
int RunMultiErgometerTest(WindowContext& context);
