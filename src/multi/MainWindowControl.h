#pragma once
// What a multi-ergometer test does to the program's main window: it stays
// visible but takes no input while the test exists, and leaves the test's
// serial ports alone.
class MainWindowControl {
public:
    virtual ~MainWindowControl() = default;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    virtual void Repaint() = 0;
    // The hourglass over the program while windows are built or torn down.
    virtual void SetWaitCursor(bool on) = 0;
    // The test has given its serial ports back: the main window's ergometer
    // search, stopped while the test held them, runs again.
    virtual void ResumeDeviceSearch() = 0;
    // Tests were stored: the main window shows its selection anew, with their counts.
    virtual void ShowNewTests() = 0;
};
