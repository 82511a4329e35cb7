#pragma once
// What the windows of the other folders may ask of the main window. The main
// window implements it and hands it to the windows it opens, so no window
// below the application shell includes the main window itself.
#include <functional>
#include <string>

#include "base/ToolButtonStates.h"
#include "base/ui/WindowContext.h"

class CIxoGroup;
class CIxoPerson;
class QObject;
class ShellOpener;
class QTimer;
class QWidget;
class UiServices;

class MainWindowAccess {
public:
    // Print handlers of the analysis window activated last.
    using PrintHandler = std::function<void(QObject* sender)>;
    using ExportHandler = std::function<bool()>;

    // The main window as a parent for children and dialogs.
    virtual QWidget* Window() = 0;

    // Selection, written by the browser; kept by ID, so null once the record is gone.
    virtual void SetSelection(const CIxoGroup* group, const CIxoPerson* person) = 0;
    virtual void SetSelectedGroupText(const std::string& text) = 0;
    virtual void SetSelectedPersonText(const std::string& text) = 0;
    virtual CIxoPerson* SelectedPerson() const = 0;
    virtual CIxoGroup* SelectedGroup() const = 0;
    virtual void RefreshStatusBar() = 0;
    // The selection-dependent tool buttons and the Test menu.
    virtual void SetToolStates(const ToolButtonStates& states) = 0;

    // The boxes, wait cursor and ending of the program that the main window uses.
    virtual UiServices& Ui() = 0;

    // Analysis and comparison windows.
    virtual void EnablePrintExport(bool print, bool exportData) = 0;
    // The handlers are dropped, and Print and Export disabled, when `window` is destroyed.
    virtual void SetPrintExportHandlers(QWidget* window, PrintHandler print, ExportHandler exportData) = 0;

    // Shows the window beside the main window and returns at once; `context` names what it shows.
    virtual void OpenAnalysisWindow(AnalysisWindow window, WindowContext& context) = 0;

    // The database change poll; switched off by run windows and the synchronisation.
    virtual QTimer& TriggerTimer() = 0;
    // Imports the old database and rebuilds the browser's tree.
    virtual void ImportOldDatabase() = 0;
    // Reloads the data manager from its own database and rebuilds the browser's
    // tree, keeping the selection.
    virtual void ReloadDatabase() = 0;
    // Runs the two-database synchronisation modally; QDialog::Accepted when the database was changed.
    virtual int RunSyncDatabases(WindowContext& context) = 0;

    // True when the ergometer of the settings' port answers; otherwise shows
    // the connection failure and answers false.
    virtual bool CheckErgometerConnection() = 0;
    // A window that held the serial ports beyond its command (the
    // multi-ergometer test) gives them back: the ergometer search runs again.
    virtual void ResumeDeviceSearch() = 0;
    // Tests were stored by a window that outlives its command (the
    // multi-ergometer test): the browser shows its selection anew, with their
    // counts, as after a single test's window.
    virtual void ShowNewTests() = 0;

    // Opens files and web addresses for the windows.
    virtual ShellOpener& Shell() = 0;

protected:
    ~MainWindowAccess() = default;
};
