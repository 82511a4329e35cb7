#pragma once
// The program's main window: menus, the two-row tool bar and the status bar
// around the browser. It does no test or database work itself; every command
// hands over to a window of another part of the program, framed by stopping
// and restarting the background ergometer search.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/LastTest.h"
#include "app/ui/SelectionStatusPanel.h"
#include "app/ui/WindowFactory.h"
#include "base/ui/MainWindowAccess.h"
#include "browser/ui/MainBrowser.h"

class CaIxoDatabase;
class CIxoDatabase_BDE;
class CIxoGroup;
class CIxoPerson;
class DeviceSearch;
class ErgometerAccess;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolButton;
class ShellOpener;
class UiServices;

class TTesvalMainForm : public QMainWindow, public MainWindowAccess {
    Q_OBJECT
public:
    struct Services {
        UiServices& ui;
        WindowFactory& windows;
        ShellOpener& shell;
        ErgometerAccess& ergometers;
    };

    enum class StartupOutcome { Run, Terminate };
    struct StartupOptions {
        std::vector<std::string> arguments;  // without the program's name
        std::string currentDirectory;        // where a seed "Settings.ini" may lie
    };

    explicit TTesvalMainForm(Services services, QWidget* parent = nullptr);
    ~TTesvalMainForm() override;

    // The start-up up to the settings folder, after the window was built.
    // Terminate: the program ends without entering the event loop; exceptions
    // leave to the caller. Run: the window may be shown, saying it is loading,
    // and opens and loads the database on the event loop's turn after its first
    // frame (at once when it is not shown), reporting the end with StartFinished.
    StartupOutcome Start(const StartupOptions& options);
    // The outcome of the deferred open; empty while it is still to come.
    std::optional<StartupOutcome> StartResult() const { return startResult_; }
    static bool DebugSwitchGiven(const std::vector<std::string>& arguments);
    static void SetFormatSettings();
    // True when the folder of the database file exists or could be created.
    static bool EnsureDatabaseFolder(const std::string& path);

    // Selection, written by the browser. The person and group are kept by ID
    // and found again on every read, so a reload of the data never leaves a
    // dangling reference; null when they are gone.
    void SetSelection(const CIxoGroup* group, const CIxoPerson* person) override;
    void SetSelectedGroupText(const std::string& text) override;
    void SetSelectedPersonText(const std::string& text) override;
    CIxoPerson* SelectedPerson() const override;
    CIxoGroup* SelectedGroup() const override;
    const std::string& SelectedGroupText() const { return groupText_; }
    const std::string& SelectedPersonText() const { return personText_; }
    void RefreshStatusBar() override;
    void SetToolStates(const ToolButtonStates& states) override;
    UiServices& Ui() override { return services_.ui; }
    // What the status bar's selection panel shows.
    SelectionPanelState StatusPanelState() const;

    MainBrowser* Browser() const { return browser_; }

    // Analysis and comparison windows.
    void EnablePrintExport(bool print, bool exportData) override;
    // The handlers are dropped, and Print and Export disabled, when `window` is destroyed.
    void SetPrintExportHandlers(QWidget* window, PrintHandler print, ExportHandler exportData) override;

    bool CheckErgometerConnection() override;

    // Ergometer search.
    void StopDeviceSearch();
    void StartDeviceSearch();
    void ResumeDeviceSearch() override { StartDeviceSearch(); }
    void ShowNewTests() override;
    void ApplyDeviceSearchResult();
    // Says, once in one message, what the serial ports have to tell (a port list that cannot
    // be used, a changed number, a port the user may not open).
    void ShowPortNotices();
    void SetErgometerMenu(bool calibration, bool terminal, bool serviceProgram, bool commandType);
    void ShowManualTestOnly(bool manualOnly);
    bool IsOnline() const { return online_; }
    const std::string& DeviceText() const { return deviceText_; }
    QTimer& ConnectionSearchTimer() { return connectionSearchTimer_; }

    // The database change poll; switched off by run windows and the synchronisation.
    QTimer& TriggerTimer() override { return triggerTimer_; }
    ShellOpener& Shell() override { return services_.shell; }
    void OpenAnalysisWindow(AnalysisWindow window, WindowContext& context) override;
    QWidget* Window() override { return this; }

    void TranslateForm();
    void UpdateAerobicTestsButton();
    void ImportOldDatabase() override;
    int RunSyncDatabases(WindowContext& context) override;

    // The application's handler for an exception that left an event handler.
    void AppException(std::exception_ptr exception);
    // Runs a menu or tool-bar command; what it throws goes to AppException.
    void RunCommand(void (TTesvalMainForm::*handler)());
    void MemoryError();

Q_SIGNALS:
    // The deferred open ended: Run with the browser filled, Terminate when the
    // program was told to end.
    void StartFinished(TTesvalMainForm::StartupOutcome outcome);

public Q_SLOTS:
    void ConnectionSearchTimerTimer();
    void TriggerTimerTimer();
    void ReloadDatabase() override;
    UiServices& Ui() const { return services_.ui; }
    void FormPaint();

    void TestAstrandItemClick();
    void TestWhoItemClick();
    void TestYMCAItemClick();
    void TestCustomItemClick();
    void TestManualItemClick();
    void TestPCWItemClick();
    void TestIncrementalItemClick();
    void RampToolButtonClick();
    void IncrementalProtocolsMenuItemClick();
    void TestAddManuallyItemClick();
    void TesvalR20AstrandMenuItemClick();
    void TesvalR20WhoTestMenuItemClick();
    void TesvalR20YmcaMenuItemClick();
    void TesvalR40EMenuItemClick();
    void AnaerobicTestToolButtonClick();
    void MultiToolButtonClick();
    void CalibrateMenuItemClick();
    void TerminalMenuItemClick();
    void CmdTypeItemClick();
    void ServiceProgramMenuItemClick();
    void LaunchSupportMenuItemClick();
    void HelpContentsItemClick();
    void HelpAboutItemClick();
    void FilePrintSetupItemClick();
    void FileSettingsItemClick();
    void FileChangeItemClick();
    void FileSynchronizeItemClick();
    void FileImportItemClick();
    void PrintItemClick();
    void ExportItemClick();
    void FileExitItemClick();
    void HomeToolButtonClick();
    void AddGroupToolButtonClick();
    void EditGroupToolButtonClick();
    void AddPersonToolButtonClick();
    void EditPersonToolButtonClick();
    void RemoveToolButtonClick();
    void AnalyseToolButtonClick();
    void CompareToolButtonClick();
    void ToolBarPopupMenuPopup();
    void NormalButtonsItemClick();
    void FlatButtonsItemClick();
    void AerobicTestsToolButtonClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QToolButton* AddToolButton(QLayout* row, const char* name, const char* caption, const char* icon,
                               void (TTesvalMainForm::*handler)());
    QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption, void (TTesvalMainForm::*handler)());
    QMenu* AddSubmenu(QMenu* menu, const char* name, const char* caption);
    QToolButton* Button(const char* name) const;
    QAction* Item(const char* name) const;
    QMenu* Menu(const char* name) const;
    void SetToolBarFlat(bool flat);

    // The frame of a command that opens a window.
    template <class Body>
    void RunCommand(Body body);
    void SetTestKind(LastTest kind);
    bool PersonCheck(bool restartOnFailure);
    int OpenWindow(AppWindow window, bool owned);
    void RefreshPerson();
    struct TestWindowSteps {
        LastTest kind;
        AppWindow window;
        bool ownedByMain = false;
        bool rememberPerson = false;
        bool checkConnection = true;
        bool refreshBeforeRestart = true;
    };
    void RunTestWindow(const TestWindowSteps& steps);
    void RunGuidedTest(AppWindow window);
    void RunWithSearchStopped(AppWindow window);
    void RunIncrementalTest();
    void OpenInProgramFolder(const std::string& file, const std::string& missingText);
    void AddLastUsedPerson();
    // Start-up: the folder that holds the settings and database folders, asked
    // for on a first start ("" when the user quit there instead); the database
    // attached to the data manager (false: the program ends); the offer to
    // import the old database.
    std::string SettingsRoot(const std::string& currentDirectory);
    void FirstStartSettings();
    void OpenSettings(bool firstStart);
    bool OpenDatabase(const std::string& settingsRoot);
    bool AskToCreateDatabaseFolder(const std::string& folder);
    enum class OpenOutcome { Opened, Failed, Quit };
    // Opens the file, asks before another program's file gets this program's
    // tables, and takes the write lock for the start-up's first writes. Both
    // the open and the lock wait only briefly: a file another program holds
    // locked is asked about at once (Retry or Quit). Opened leaves the write
    // transaction open for AttachDatabase; Failed gives the reason.
    OpenOutcome OpenUnlessLocked(CIxoDatabase_BDE& database, const std::string& path, std::string& reason);
    // Retries `step` (true: done; false: failed) while it fails on another
    // program's lock and the user chooses Retry; Quit when the user quits.
    OpenOutcome WhileLocked(const std::string& path, const std::function<bool(bool& locked)>& step);
    // Hands the file, its write transaction open, to the data manager, whose
    // first load and upgrade it then commits.
    bool AttachDatabase(std::unique_ptr<CaIxoDatabase> database, const std::string& path);
    void OfferOldDatabaseImport();
    // The part of the start-up that reads the database, run once the loading
    // frame is on the screen; false when the program ends instead.
    void OpenWhenFramePainted();
    void OpenDeferredDatabase();
    bool LoadDatabaseAndBrowser();
    // The commands that read or write the database, disabled as a whole while
    // it is not loaded; each keeps the state the browser gave it.
    void EnableDatabaseCommands(bool enabled);
    // QWidget's destructor deletes the windows this one owns (analyses,
    // comparisons) only once this window's own members are gone, while their
    // going still reaches it: a window's destroyed signal, the next window's
    // activation. Deleted by this window's destructor, they find it whole.
    void DeleteOwnedWindows();

    Services services_;

    PrintHandler printHandler_;
    ExportHandler exportHandler_;
    QPointer<QWidget> printExportWindow_;
    QMetaObject::Connection printExportWindowGone_;

    std::string groupText_;
    std::string personText_;
    std::optional<int> selectedGroupId_;
    std::optional<int> selectedPersonId_;

    MainBrowser* browser_ = nullptr;
    bool welcomeShown_ = false;
    std::string settingsRoot_;
    bool openPending_ = false;
    bool firstFrameWaitArmed_ = false;
    bool firstFrameWaitOver_ = false;
    bool databaseLoading_ = false;
    bool framePainted_ = false;
    std::optional<StartupOutcome> startResult_;
    QActionGroup* databaseActions_ = nullptr;

    std::unique_ptr<DeviceSearch> search_;
    bool online_ = false;
    std::string deviceText_;

    QTimer connectionSearchTimer_;
    QTimer triggerTimer_;
    QLabel* statusText_ = nullptr;
    SelectionStatusPanel* statusPanel_ = nullptr;
    bool toolBarFlat_ = true;
};
