#pragma once
#include <QDialog>
#include <functional>
#include <map>
#include <vector>

// The modal service dialogs the main window opens. Each dialog registers how it
// is run (RegisterServiceDialogs registers the program's, tests their own).
enum class ServiceDialog {
    Potentiometer,
    Calibration,
    ServiceSetup,
    AnalogControl,
    DigitalControl,
    Servo,
    Printer,
    Motor,
    EnvironmentVariables,
    Terminal,
};
inline constexpr int kServiceDialogCount = static_cast<int>(ServiceDialog::Terminal) + 1;

class ServiceDialogs {
public:
    // Runs the dialog modally over `parent`; returns QDialog::Accepted or Rejected.
    using Runner = std::function<int(QWidget* parent)>;

    static ServiceDialogs& Instance();

    void Register(ServiceDialog dialog, Runner runner);
    // Removes a registration (tests restore what they replaced).
    void Unregister(ServiceDialog dialog);
    bool IsRegistered(ServiceDialog dialog) const { return runners_.contains(dialog); }
    // Throws std::logic_error for a dialog nobody registered.
    int Run(ServiceDialog dialog, QWidget* parent) const;

private:
    ServiceDialogs() = default;
    std::map<ServiceDialog, Runner> runners_;
};

// Resets the command mode of the ergometers on `ports` (the ones that stayed
// silent during a search), with a dialog of its own. The program installs the
// reset (TesvalCmdCtrl::Install); tests install their own.
class CommandModeReset {
public:
    // Returns a QMessageBox::StandardButton code: Ok after a saved reset, else Abort.
    using Runner = std::function<int(const std::vector<int>& ports)>;

    // Throws std::logic_error when no reset is installed.
    static int Run(const std::vector<int>& ports);
    static void Install(Runner runner);
    static bool IsInstalled();
};
