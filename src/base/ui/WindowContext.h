#pragma once
// What the main window hands to a window it opens through the window factory.
#include <string>
#include <vector>

class CIxoPerson;
class CIxoRampProtocol;
class MainWindowAccess;
class QWidget;

// The analysis and comparison windows that the browser opens beside the main window.
enum class AnalysisWindow {
    Astrand, WHO, YMCA, Custom, Manual, PWC, Incremental,  // one stored test
    AnaerobicWingate, AnaerobicBouts,                       // one stored anaerobic test
    PersonComparison, GroupComparison, ContainerComparison,
    OlderManual,  // one stored manual test that the ergometer ran by itself
};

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
    std::vector<TestIds> tests;   // the container's tests of a container comparison
    std::vector<std::string> portNames;
};
