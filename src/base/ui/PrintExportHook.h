#pragma once
// The main window's Print and Export commands belong to the analysis or
// comparison window activated last. A window that is not a TBaseAnalyzeForm
// (the comparison windows, the anaerobic analyses) installs this hook once in
// its constructor: while the window is active the commands run its handlers;
// closing it disables them again.
#include <QObject>
#include <functional>

class MainWindowAccess;
class QWidget;

class PrintExportHook : public QObject {
public:
    // Runs the window's Print; empty: Print stays disabled.
    using Print = std::function<void()>;
    // Runs the window's Export; true when anything was exported. Empty: Export stays disabled.
    using Export = std::function<bool()>;

    // Hooks `window` (which owns the hook) to `mainWindow`; without a main
    // window (a test's window) there is nothing to hook: null.
    static PrintExportHook* Install(QWidget& window, MainWindowAccess* mainWindow, Print print,
                                    Export exportData = {});
    // As Install, for windows whose Print and Export fail as the user reads
    // and goes on: what either throws is shown as a message
    // (guarded_slot::ShowAsMessage), and a failed Export exported nothing.
    static PrintExportHook* InstallShowingFailures(QWidget& window, MainWindowAccess* mainWindow, Print print,
                                                   Export exportData);

    // What activating and closing the window do; public for windows that
    // activate themselves and for tests.
    void Activate();
    void Deactivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PrintExportHook(QWidget& window, MainWindowAccess& mainWindow, Print print, Export exportData);

    QWidget& window_;
    MainWindowAccess& mainWindow_;
    Print print_;
    Export export_;
};
