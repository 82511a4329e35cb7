#pragma once
// What the main window hands to a window it opens through the window factory.
#include <functional>
#include <string>
#include <vector>

class CIxoPerson;
class CIxoRampProtocol;
class MainWindowAccess;
class QWidget;

// The analysis and comparison windows that the browser opens beside the main window.
enum class AnalysisWindow {
    Astrand,
    WHO,
    YMCA,
    Custom,
    Manual,
    PWC,
    Incremental,  // one stored test
    AnaerobicWingate,
    AnaerobicBouts,  // one stored anaerobic test
    PersonComparison,
    GroupComparison,
    ContainerComparison,
    OlderManual,     // one stored manual test that the ergometer ran by itself
    BoutComparison,  // stored anaerobic tests (kind 7) in context.tests, side by side
};

// True for the code of a window. The switch names every window, so the build
// stops here at a window added to the enum (-Werror=switch) until it is named.
constexpr bool IsAnalysisWindow(int code) {
    switch (static_cast<AnalysisWindow>(code)) {
        case AnalysisWindow::Astrand:
        case AnalysisWindow::WHO:
        case AnalysisWindow::YMCA:
        case AnalysisWindow::Custom:
        case AnalysisWindow::Manual:
        case AnalysisWindow::PWC:
        case AnalysisWindow::Incremental:
        case AnalysisWindow::AnaerobicWingate:
        case AnalysisWindow::AnaerobicBouts:
        case AnalysisWindow::PersonComparison:
        case AnalysisWindow::GroupComparison:
        case AnalysisWindow::ContainerComparison:
        case AnalysisWindow::OlderManual:
        case AnalysisWindow::BoutComparison: return true;
    }
    return false;
}

// The windows take the codes from 0 on without a gap.
constexpr int CountAnalysisWindows() {
    int count = 0;
    while (IsAnalysisWindow(count)) ++count;
    return count;
}
inline constexpr int kAnalysisWindowCount = CountAnalysisWindows();

// The windows that show one stored test by its IDs, which a run window opens
// for the test it has just stored.
constexpr bool ShowsOneStoredTest(AnalysisWindow window) {
    switch (window) {
        case AnalysisWindow::Astrand:
        case AnalysisWindow::WHO:
        case AnalysisWindow::YMCA:
        case AnalysisWindow::Custom:
        case AnalysisWindow::Manual:
        case AnalysisWindow::PWC:
        case AnalysisWindow::Incremental:
        case AnalysisWindow::AnaerobicWingate:
        case AnalysisWindow::AnaerobicBouts:
        case AnalysisWindow::OlderManual: return true;
        case AnalysisWindow::PersonComparison:
        case AnalysisWindow::GroupComparison:
        case AnalysisWindow::ContainerComparison:
        case AnalysisWindow::BoutComparison: return false;
    }
    return false;
}

// A stored test by IDs: its TestKind code, its person and its own ID.
struct TestIds {
    int kind = -1;
    int personId = -1;
    int testId = -1;
};

struct WindowContext {
    QWidget* owner = nullptr;
    MainWindowAccess* mainWindow = nullptr;
    CIxoPerson* person = nullptr;
    const CIxoRampProtocol* protocol = nullptr;
    bool showRun = true;
    bool firstStart = false;  // the settings dialog that the first start opens by itself
    std::string directory;
    int portNumber = 0;  // a serial port "COM<n>", 0 for none
    // Analysis and comparison windows hold IDs only, so a reload never leaves them a discarded record.
    TestIds test;                 // the analysed test; a person comparison's person in test.personId
    bool metric = true;           // analysis windows: metric units (Settings::GetSI() == 1)
    int compareType = 0;          // CompareTestType code of a comparison
    int groupId = -1;             // the group of a group comparison
    std::vector<TestIds>
        tests;                // the container's tests of a container comparison; the compared anaerobic tests
    int zorqProtocolId = -1;  // the anaerobic protocol the compared tests share, -1 for none
    std::vector<std::string> portNames;
    // The opener's wait cursor: a comparison ends it once it has read its
    // tests, before it shows itself or a box. Empty where nobody waits.
    std::function<void()> endWaitCursor;
};
