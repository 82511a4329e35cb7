#pragma once
// How the main window opens the windows that other parts of the program
// provide. Each window is one entry that takes the owner and the context and
// returns the modal result (QDialog::Accepted or Rejected); tests register
// recording fakes over the program's entries.
#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "base/ui/WindowContext.h"

class MainBrowser;
class MainWindowAccess;
class QWidget;

enum class AppWindow {
    AstrandTest,
    WhoTest,
    YmcaTest,
    CustomProtocolList,  // runs a custom protocol test itself
    ManualTest,
    PwcTest,
    IncrementalProtocolList,  // context.showRun; on OK context.protocol is the chosen one
    IncrementalTest,          // runs context.protocol
    AddTest,
    R20AstrandTest,
    R20WhoTest,
    R20YmcaTest,
    R40Test,
    // Protocol selection, the person's anaerobic settings and the run window;
    // Accepted when a protocol was chosen.
    AnaerobicTest,
    // Runs the multi-ergometer set-up; Accepted when the test started (its
    // windows then own the controller). May throw.
    MultiErgometer,
    Calibration,
    Terminal,
    CommandType,  // reads the command type first; shown only when an ergometer answered
    // The serial port searcher. context.portNames gets the names COM1 to COM255;
    // with context.showRun it is shown, and on OK context.portNumber is the chosen port.
    PortSearch,
    Settings,
    PrinterSettings,  // applies the chosen printer itself
    About,
    SettingsDirectory,  // on OK context.directory is the settings root, ending with '/'
    Welcome,            // not modal
    OldDatabaseImport,
    // The two-database synchronisation; Accepted when the destination was changed.
    SyncDatabases,
    Inertia,  // changes FlywheelInertia itself
    // Not modal, one per AnalysisWindow (AppWindowOf); the context holds the IDs of what they show.
    AstrandAnalysis,
    WhoAnalysis,
    YmcaAnalysis,
    CustomAnalysis,
    ManualAnalysis,
    PwcAnalysis,
    IncrementalAnalysis,
    AnaerobicWingateAnalysis,
    AnaerobicBoutAnalysis,
    PersonComparison,
    GroupComparison,
    ContainerComparison,
    OlderManualAnalysis,
    BoutComparison,
};
inline constexpr int kAppWindowCount = static_cast<int>(AppWindow::BoutComparison) + 1;

constexpr AppWindow AppWindowOf(AnalysisWindow window) {
    // No default: an analysis window added without its entry stops the build here.
    switch (window) {
        case AnalysisWindow::Astrand: return AppWindow::AstrandAnalysis;
        case AnalysisWindow::WHO: return AppWindow::WhoAnalysis;
        case AnalysisWindow::YMCA: return AppWindow::YmcaAnalysis;
        case AnalysisWindow::Custom: return AppWindow::CustomAnalysis;
        case AnalysisWindow::Manual: return AppWindow::ManualAnalysis;
        case AnalysisWindow::PWC: return AppWindow::PwcAnalysis;
        case AnalysisWindow::Incremental: return AppWindow::IncrementalAnalysis;
        case AnalysisWindow::AnaerobicWingate: return AppWindow::AnaerobicWingateAnalysis;
        case AnalysisWindow::AnaerobicBouts: return AppWindow::AnaerobicBoutAnalysis;
        case AnalysisWindow::PersonComparison: return AppWindow::PersonComparison;
        case AnalysisWindow::GroupComparison: return AppWindow::GroupComparison;
        case AnalysisWindow::ContainerComparison: return AppWindow::ContainerComparison;
        case AnalysisWindow::OlderManual: return AppWindow::OlderManualAnalysis;
        case AnalysisWindow::BoutComparison: return AppWindow::BoutComparison;
    }
    throw std::invalid_argument("no entry for this analysis window");
}


class WindowFactory {
public:
    using Entry = std::function<int(WindowContext&)>;
    // Builds an analysis or comparison window for what the context names, not shown yet; null
    // when none opens. The context holds IDs only (see WindowContext); `owner` is the parent.
    using WindowBuilder = std::function<QWidget*(const WindowContext& context)>;
    // The browser, a child of the main window's client area.
    using BrowserEntry = std::function<MainBrowser*(MainWindowAccess& mainWindow)>;

    // Registers the program's window of every entry; throws std::logic_error
    // when a window has none, or a window that ShowsOneStoredTest has no builder,
    // so that a window added without its entry stops every start and every test
    // that builds a factory.
    WindowFactory();
    // Entries may open other entries of the same factory.
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    void Register(AppWindow window, Entry entry);
    // The entry of an analysis or comparison window: it builds the window, shows it
    // (not modal) 72 px below its default place (analysis_openers::ShowAtDefaultPlace) and answers
    // Accepted, or Rejected when none was built.
    void RegisterAnalysis(AnalysisWindow window, WindowBuilder build);
    // Lets the run windows open a stored test's analysis through the same builders,
    // for every window that ShowsOneStoredTest; the program calls it once at its start.
    void InstallRunWindowOpeners() const;
    int Run(AppWindow window, WindowContext& context) const;

    void RegisterBrowser(BrowserEntry entry) { browser_ = std::move(entry); }
    MainBrowser* CreateBrowser(MainWindowAccess& mainWindow) const { return browser_(mainWindow); }

private:
    std::array<Entry, kAppWindowCount> entries_;
    std::array<WindowBuilder, kAnalysisWindowCount> builders_;
    BrowserEntry browser_;
};
