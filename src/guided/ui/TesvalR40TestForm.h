#pragma once
// The window in which the operator follows a test that the R40E ergometer
// runs by itself and streams over USB. It owns the USB reader, shows every
// frame (heart rate, workload, energy, test time, live chart), recognises a
// test's start and kind (R40FrameSteps), feeds the kind's interpreter one
// sample per frame that joins the test, however many come between two of its
// ticks, and shows its messages and heart-rate rows; at the
// end it asks for the supervisor and notes, has the interpreter store the test
// and opens its analysis. The ergometer cannot be controlled from here.
//
// The reader's packets and statuses arrive as queued calls; the reader never
// waits for the window and the window never reads the reader's fields while
// it runs. Modal dialogs run through the DialogRunner, boxes through UserPrompts.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ui/WindowContext.h"
#include "data/IxoPerson.h"
#include "data/TestParams.h"
#include "device/DataPacket.h"
#include "device/UsbFrameSourceForProgram.h"
#include "exercise/frame/ui/DialogRunner.h"
#include "guided/R40FrameStep.h"
#include "guided/TesvalR40Test.h"

class QChartView;
class QGroupBox;
class QLabel;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;
class QValueAxis;
class TesvalR40AstrandTest;
class TesvalR40ManualTest;
class TesvalR40YmcaTest;
class UsbStatusPanel;
class W375_Ctrl;
namespace run_window_parts {
class RunWindowCloseGuard;
}

class TTesvalR40TestForm : public QDialog {
public:
    explicit TTesvalR40TestForm(WindowContext& context,
                                std::unique_ptr<UsbFrameSource> source = UsbFrameSourceForProgram(),
                                DialogRunner runDialog = RunDialogModally);
    // Stops the reader before anything of the window goes.
    ~TTesvalR40TestForm() override;

    // The reader's hand-overs, on the window's thread.
    void OnDataPacket(const dataPacket& packet, const std::string& status);
    void OnUsbStatus(const std::string& status);

    // The timers' slots: the 2-s retry while no device is open, the 1-s hand-over to the interpreter.
    void StartTimerTimer();
    void TestTimerTimer();
    void HelpButtonClick();
    void CloseButtonClick();

    // Counts the age from the birth date on `today` and takes its maximal heart rate.
    void SetToday(double today);

    bool Connected() const { return connected_; }
    const std::string& CurrentTestKind() const { return currentTestKind_; }
    int Seconds() const { return seconds_; }
    int FramesSeen() const { return framesSeen_; }
    int Age() const { return age_; }
    int MaxHr() const { return maxHr_; }
    bool Started() const { return started_; }
    bool Finishing() const { return finishing_; }
    bool Ended() const { return ended_; }
    // The interpreter of the running test, if any; how many were made so far.
    TesvalR40Test* Interpreter() const;
    int InterpretersMade() const { return interpretersMade_; }
    std::size_t StoredPackets() const { return packets_.size(); }
    const std::string& StatusText() const { return statusText_; }
    UsbStatusPanel* StatusPanel() const { return statusPanel_; }

    QLabel* HeartRateLabel;
    QLabel* CaloriesLabel;
    QLabel* AdjustedWorkloadLabel;
    QLabel* TimeLabel;
    QGroupBox* HeartRateGroupBox;
    QGroupBox* CaloriesGroupBox;
    QGroupBox* AdjustedPowerGroupBox;
    QGroupBox* TimeGroupBox;
    QGroupBox* TestGraphGroupBox;
    QChartView* TestDataChart;
    QLineSeries* HeartRateSeries;
    QLineSeries* WorkloadSeries;
    QLineSeries* MaxHRSeries;
    QLineSeries* SeventyFiveMaxHRSeries;
    QValueAxis* BottomAxis;
    QLabel* InstructionLabel;
    QPlainTextEdit* InfoMemo;
    QLabel* TableLabel;
    QTableWidget* HrProgressStringGrid;
    QPushButton* HelpButton;
    QPushButton* CloseButton;
    QStatusBar* StatusBar;
    QLabel* StatusCaption;
    QTimer* StartTimer;
    QTimer* TestTimer;

private:
    QWidget* BuildReadings();
    QWidget* BuildChart();
    QWidget* BuildBottom();
    void TranslateTexts();
    void StartReading();
    void DrawMaxHrLines();
    // What one frame does to the test, as the frame steps decided it.
    void TakeFrame(const dataPacket& frame, R40FrameStep step);
    void PlotSample(const dataPacket& packet);
    void StartTest(const dataPacket& packet);
    void ShowWaiting();
    void ResetHrGrid();
    void AddHrGridRow(int second, int heartRate);
    void AddInfoLine(const std::string& text);
    void ShowInfo(const std::string& text);
    // Shows a new connection status and acts on it: the symbol, and a manual
    // test ends when the data stop or the device goes.
    void SetStatusText(const std::string& text);
    void EndManualTestIfOver();
    void FinishTest();
    TesvalR40Test::Saved SaveTest();
    // After a store: the analysis once stored; else the failure is told and
    // the test kept, as the window's close offers to store it again.
    bool EndStore(const TesvalR40Test::Saved& saved);
    // The close's "store again"; true once stored.
    bool StoreAgain();
    void OpenAnalysis(const TesvalR40Test::Saved& saved);
    // The workload the interpreters get: of the newest stored packet, else of the newest frame.
    float NewestWorkload() const;
    float NewestKcal() const;
    bool RunningKind(const char* kind) const { return currentTestKind_ == kind; }

    QValueAxis* leftAxis_;
    QValueAxis* rightAxis_;
    MainWindowAccess* mainWindow_;
    DialogRunner runDialog_;
    CIxoPerson person_;  // a copy: the window never holds the data manager's element
    std::unique_ptr<W375_Ctrl> reader_;
    bool connected_ = false;
    std::string currentTestKind_;
    int seconds_ = 0;
    int framesSeen_ = 0;
    std::unique_ptr<TesvalR40AstrandTest> astrand_;
    std::unique_ptr<TesvalR40YmcaTest> ymca_;
    std::unique_ptr<TesvalR40ManualTest> manual_;
    int interpretersMade_ = 0;
    int age_ = 0;
    int maxHr_ = 0;
    int gridRow_ = 1;
    int lastGridSecond_ = -1;
    bool started_ = false;
    // From a test's end until it is stored; held while its store has failed,
    // so that no new start replaces the test the window keeps.
    bool finishing_ = false;
    bool ended_ = false;
    TestParams::TestData currentSample_{};
    TestParams::TestData lastSample_{};
    R40FrameSteps frameSteps_;
    std::vector<dataPacket> packets_;
    std::optional<dataPacket> newest_;
    std::string supervisor_;
    std::string additionalInfo_;
    bool saved_ = false;
    std::string statusText_;
    UsbStatusPanel* statusPanel_;
    run_window_parts::RunWindowCloseGuard* closeGuard_ = nullptr;
};
