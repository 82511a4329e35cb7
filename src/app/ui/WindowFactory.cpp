/*
 * Maps each AppWindow value to a function that runs or shows that window, so callers open windows
 * by value and WindowContext without knowing their classes. The constructor fills the table and
 * throws if an entry is missing. Analysis windows are also kept as builders, which make a window
 * without showing it: Run builds and shows one, while the openers set by InstallRunWindowOpeners
 * hand the built window back to their caller. The context carries the input in and can carry an
 * answer out.
 */
#include "app/ui/WindowFactory.h"

#include <QDialog>
#include <stdexcept>
#include <string>

#include "anaerobic/analysis/ui/InertiaForm.h"
#include "anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.h"
#include "anaerobic/analysis/ui/TesvalZorqWingateAnalysisForm.h"
#include "anaerobic/compare/ui/BoutComparisonForm.h"
#include "anaerobic/run/ui/ZorqTestEntry.h"
#include "app/ui/AboutBoxForm.h"
#include "app/ui/OldDatabaseImport.h"
#include "app/ui/PrinterSettingsForm.h"
#include "app/ui/SettingsForm.h"
#include "base/Paths.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/RunModalWindow.h"
#include "browser/ui/MainBrowserForm.h"
#include "browser/ui/SettingsDirectoryForm.h"
#include "browser/ui/SyncForm.h"
#include "browser/ui/WelcomeScreenForm.h"
#include "compare/ui/CompareWindows.h"
#include "device/ui/DeviceToolWindows.h"
#include "exercise/astrand/ui/AstrandAnalyzeForm.h"
#include "exercise/astrand/ui/AstrandTestForm.h"
#include "exercise/frame/ui/AddTestForm.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/manual/ui/ManualAnalyzeForm.h"
#include "exercise/manual/ui/ManualForm.h"
#include "exercise/manual/ui/NewManualAnalyzeForm.h"
#include "exercise/protocols/ui/CustomAnalyzeForm.h"
#include "exercise/protocols/ui/CustomProtocolWindows.h"
#include "exercise/protocols/ui/RampAnalyzeForm.h"
#include "exercise/protocols/ui/RampTestForm.h"
#include "exercise/protocols/ui/RampWindows.h"
#include "exercise/pwc/ui/PWCAnalyzeForm.h"
#include "exercise/pwc/ui/PWCTestForm.h"
#include "exercise/who_ymca/ui/WHOAnalyzeForm.h"
#include "exercise/who_ymca/ui/WHOTestForm.h"
#include "exercise/who_ymca/ui/YmcaAnalyzeForm.h"
#include "exercise/who_ymca/ui/YmcaTestForm.h"
#include "guided/ui/TesvalR20AstrandTestForm.h"
#include "guided/ui/TesvalR20WhoTestForm.h"
#include "guided/ui/TesvalR20YmcaTestForm.h"
#include "guided/ui/TesvalR40TestForm.h"
#include "multi/ui/MultiProgramServices.h"

namespace {

// The builder of a stored test's analysis window from its opener, over the
// program's data manager.
template <QWidget* (*open)(const TestIds&, bool, MainWindowAccess*, CIxoBDataManager&)>
QWidget* StoredTestWindow(const WindowContext& context) {
    // The opener is a template argument, so each instance is a plain function taking only the
    // context and fits RegisterAnalysis as a builder.
    return open(context.test, context.metric, context.mainWindow, *GetDataManager());
}

// A built analysis or comparison window beside the main window, at the next default place.
int ShowAnalysisWindow(QWidget* window) {
    // A builder may return null, which counts as Rejected. Accepted says only that a window was
    // built and shown, not that the user confirmed anything.
    if (!window) return QDialog::Rejected;
    analysis_openers::ShowAtDefaultPlace(*window);
    return QDialog::Accepted;
}

}  // namespace

WindowFactory::WindowFactory() {
    Register(AppWindow::Welcome, ShowWelcomeScreen);
    Register(AppWindow::SettingsDirectory, RunSettingsDirectory);
    Register(AppWindow::PrinterSettings, RunPrinterSettings);
    Register(AppWindow::About, RunAboutBox);
    Register(AppWindow::PortSearch, ShowPortSearch);
    Register(AppWindow::Calibration, ShowCalibration);
    Register(AppWindow::Terminal, ShowTerminal);
    Register(AppWindow::CommandType, ShowCommandType);
    Register(AppWindow::Inertia, RunInertiaForm);
    Register(AppWindow::SyncDatabases, RunSyncForm);
    // This entry holds a pointer to the factory, because the settings window gets the factory
    // itself; the factory must therefore stay at the same address for as long as the entry can be
    // called.
    Register(AppWindow::Settings, [this](WindowContext& context) { return RunSettings(context, *this); });
    Register(AppWindow::AstrandTest, RunModalWindow<TAstrandTestForm>);
    Register(AppWindow::PwcTest, RunModalWindow<TPWCTestForm>);
    Register(AppWindow::ManualTest, RunModalWindow<TManualForm>);
    Register(AppWindow::WhoTest, RunModalWindow<TWHOTestForm>);
    Register(AppWindow::YmcaTest, RunModalWindow<TYmcaTestForm>);
    Register(AppWindow::R40Test, RunModalWindow<TTesvalR40TestForm>);
    Register(AppWindow::AnaerobicTest, RunZorqTest);
    Register(AppWindow::R20AstrandTest, RunR20AstrandTestWindow);
    Register(AppWindow::R20WhoTest, RunR20WhoTestWindow);
    Register(AppWindow::R20YmcaTest, RunR20YmcaTestWindow);
    RegisterAnalysis(AnalysisWindow::Astrand, StoredTestWindow<OpenAstrandAnalysis>);
    RegisterAnalysis(AnalysisWindow::WHO, StoredTestWindow<OpenWhoAnalysis>);
    RegisterAnalysis(AnalysisWindow::YMCA, StoredTestWindow<OpenYmcaAnalysis>);
    RegisterAnalysis(AnalysisWindow::Custom, StoredTestWindow<OpenCustomAnalysis>);
    RegisterAnalysis(AnalysisWindow::Manual, StoredTestWindow<OpenManualAnalysis>);
    RegisterAnalysis(AnalysisWindow::PWC, StoredTestWindow<OpenPwcAnalysis>);
    RegisterAnalysis(AnalysisWindow::Incremental, StoredTestWindow<OpenRampAnalysis>);
    RegisterAnalysis(AnalysisWindow::OlderManual, StoredTestWindow<OpenOlderManualAnalysis>);
    RegisterAnalysis(AnalysisWindow::AnaerobicWingate, StoredTestWindow<OpenZorqWingateAnalysis>);
    RegisterAnalysis(AnalysisWindow::AnaerobicBouts, StoredTestWindow<OpenZorqBoutAnalysis>);
    // The comparison takes a list of tests and a protocol id instead of the single test and unit
    // flag that StoredTestWindow passes on, so it needs a builder of its own.
    RegisterAnalysis(AnalysisWindow::BoutComparison, [](const WindowContext& context) {
        return OpenBoutComparison(context.tests, context.zorqProtocolId, context.mainWindow,
                                  *GetDataManager());
    });
    Register(AppWindow::AddTest, RunAddTestForm);
    Register(AppWindow::PersonComparison, ShowPersonComparison);
    Register(AppWindow::GroupComparison, ShowGroupComparison);
    Register(AppWindow::ContainerComparison, ShowContainerComparison);
    Register(AppWindow::IncrementalProtocolList, RunIncrementalProtocolList);
    Register(AppWindow::CustomProtocolList,
             [](WindowContext& context) { return RunCustomProtocolList(context); });
    Register(AppWindow::IncrementalTest, RunIncrementalTestWindow);
    Register(AppWindow::MultiErgometer, RunMultiErgometerTest);
    Register(AppWindow::OldDatabaseImport, [](WindowContext& context) { return RunOldDatabaseImport(context); });
    // Each call makes a new browser. The main form sets it as its central widget, and Qt then
    // makes the main window its owner.
    RegisterBrowser([](MainWindowAccess& mainWindow) { return new TMainBrowserForm(mainWindow); });
    // A window added to the enumeration but not registered above fails here, when the factory is
    // built, and not later when a user first opens it. The message gives the value's number: the
    // first one reads "AppWindow 0".
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i]) throw std::logic_error("no window registered for AppWindow " + std::to_string(i));
    // Builders are required only for windows that show one stored test; for other values the slot
    // may stay empty.
    for (size_t i = 0; i < builders_.size(); ++i)
        if (ShowsOneStoredTest(static_cast<AnalysisWindow>(i)) && !builders_[i])
            throw std::logic_error("no builder registered for AnalysisWindow " + std::to_string(i));
}

// The enumeration value is the index into the table, so registering the same window again replaces
// its earlier entry.
void WindowFactory::Register(AppWindow window, Entry entry) { entries_[static_cast<size_t>(window)] = std::move(entry); }

void WindowFactory::RegisterAnalysis(AnalysisWindow window, WindowBuilder build) {
    // Copied here before the next statement moves it into the entry; the other way round, the
    // builder table would receive an emptied function.
    builders_[static_cast<size_t>(window)] = build;
    Register(AppWindowOf(window), [build = std::move(build)](WindowContext& context) {
        return ShowAnalysisWindow(build(context));
    });
}

void WindowFactory::InstallRunWindowOpeners() const {
    for (size_t i = 0; i < builders_.size(); ++i) {
        const auto window = static_cast<AnalysisWindow>(i);
        // An opener passes exactly one test, so windows that need more, or something else, are
        // left out.
        if (!ShowsOneStoredTest(window)) continue;
        // The opener holds its own copy of the builder, so later changes to the table don't reach
        // openers already installed.
        analysis_openers::Install(window, [build = builders_[i]](
                                              const TestIds& test, bool metric, MainWindowAccess* mainWindow) -> QWidget* {
            // Only these four fields are filled; a builder for a stored test must not rely on any
            // other part of the context.
            WindowContext context;
            context.owner = mainWindow ? mainWindow->Window() : nullptr;
            context.mainWindow = mainWindow;
            context.test = test;
            context.metric = metric;
            // The window is returned without going through ShowAnalysisWindow, so placing and
            // showing it is left to whoever called the opener.
            return build ? build(context) : nullptr;
        });
    }
}

int WindowFactory::Run(AppWindow window, WindowContext& context) const {
    // The index isn't checked; it relies on the constructor having found every slot filled. The
    // context is passed by reference so that a window can write its answer into it, as when the
    // main form reads the chosen directory after running SettingsDirectory.
    return entries_[static_cast<size_t>(window)](context);
}
