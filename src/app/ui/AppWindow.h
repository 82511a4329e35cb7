#pragma once
// The windows the main window opens through its window factory, and which
// of them shows each analysis or comparison window.
#include <stdexcept>

#include "base/ui/WindowContext.h"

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
