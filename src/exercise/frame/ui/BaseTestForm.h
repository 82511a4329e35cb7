#pragma once
// The window in which one aerobic test runs on one ergometer, and the base of
// every kind's run window: live readings, elapsed time, chart, heart-rate
// table, instruction memo, the tool windows (metronome, workload selector,
// Borg panel, tag window), the 500 ms tick and 100 ms poll, the Start / Stop /
// Analyze / Help buttons, the pre-test set-up and the end of a test.
//
// What a derived window does:
// - owns its Test and overrides the nine pure operations below;
// - calls ShowSample on every tick, AddInfoLine / AddHeartRateRow for its
//   messages, and FinishTest(how the run ended) once its test has ended.
//   FinishTest runs once per run: ticks still queued after the end do nothing;
// - stores its record in SaveTest after FillCommonRecord, through StoreRecord;
// - opens every modal dialog of its own with RunDialog;
// - opens its analysis with OpenAnalysisWindow (the opener the window
//   factory installed in analysis_openers for its kind).
// Seams for tests: the constructor's clock drives both beats (TickBeat() and
// PollBeat() with CIxoTimerDriver::Reschedule), SetDialogRunner scripts every
// modal dialog, and the boxes go through UserPrompts.
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/IxoTestSettings.h"
#include "exercise/frame/RunRecords.h"
#include "exercise/frame/TestMessageCode.h"
#include "exercise/frame/ui/DialogRunner.h"
#include "exercise/frame/ui/IxoTimerDriver.h"
#include "exercise/frame/ui/LiveHeartRate.h"

class CIxoBaseTest;
class CIxoPerson;
class ComingWorkload;
class MainWindowAccess;
class PortOpening;
class QChart;
class QChartView;
class QCategoryAxis;
class QGroupBox;
class QLineSeries;
class QValueAxis;
class TBorgsIndexForm;
class TLinkLossNotice;
class TMetronomeForm;
class TTagForm;
class Test;
class TTestSettingsForm;
class TWorkloadSelForm;
struct WindowContext;
enum class TestKind : int;

class TBaseTestForm : public QDialog {
    Q_OBJECT
public:
    // Which pre-test dialog the window uses.
    enum class Variant { Plain, Astrand };
    // How a run ended; the numbers are the result codes of the stored test's
    // information.
    enum class RunEnd { FailedEarly = 0, HeartRateTooLow = 1, HeartRateTooHigh = 2, Passed = 4 };
    enum class RunState { Created, Ready, Running, Finishing, Finished };

    static constexpr int kToolPanelWidth = 161;

    // context.mainWindow (the change poll, the shell) and context.person are
    // kept; an empty clock means the steady clock.
    TBaseTestForm(WindowContext& context, Variant variant, CIxoTimer::Clock clock = {});
    ~TBaseTestForm() override;

    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    int RunDialog(QDialog& dialog) { return runDialog_(dialog); }

    // "mm:ss", with "hh:" in front from one hour on.
    static std::string FormatTime(unsigned seconds);
    // The time axis shows whole minutes: a value in half-second units that is
    // a multiple of 120 gives its minute, any other value nothing.
    static std::string TimeAxisLabel(int value);
    // Appends to `info` as a sentence.
    static void AppendSentence(std::string& info, const std::string& text);

    RunState State() const { return state_; }
    // The kind's test of the current run (null before the first); the window
    // holds its beat with the test's clock while the test has no reading.
    virtual Test* CurrentTest() const = 0;
    bool IsAnalysisAllowed() const { return analysisAllowed_; }
    const TestSettings& RunSettings() const { return runSettings_; }
    const TestPersonData& PersonData() const { return personData_; }
    const std::vector<int>& BorgValues() const { return borgValues_; }
    bool IsWorkloadOverMaximum() const { return workloadOverMax_; }

    CIxoTimerDriver& TickBeat() { return *tickBeat_; }
    CIxoTimerDriver& PollBeat() { return *pollBeat_; }
    TWorkloadSelForm* WorkloadSelector() const { return workloadSelector_; }
    TMetronomeForm* Metronome() const { return metronome_; }
    TBorgsIndexForm* BorgPanel() const { return borgPanel_; }
    TTagForm* TagWindow() const { return tagWindow_; }

    QPushButton* StartSpeedButton;
    QPushButton* StopSpeedButton;
    QPushButton* AnalyzeSpeedButton;
    QPushButton* HelpSpeedButton;
    QLabel* HeartRateLabel;
    QLabel* RpmLabel;
    QLabel* ForceLabel;
    QLabel* AdjustedWorkloadLabel;
    QLabel* TimeLabel;
    QGroupBox* AdjustedPowerGroupBox;
    QGroupBox* TimeGroupBox;
    QTableWidget* HrProgressStringGrid;
    QPlainTextEdit* InfoMemo;
    QWidget* LeftPanel;
    TLinkLossNotice* LinkLossNotice;
    QChartView* TestDataChart;
    QLineSeries* HeartRateSeries;
    QLineSeries* RpmSeries;
    QLineSeries* Series1;  // the coming workload
    QLineSeries* WorkloadSeries;
    QLineSeries* MaxHRSeries;
    QLineSeries* SeventyFiveMaxHRSeries;

    // The bottom (time) axis range, in half-second units.
    double TimeAxisMin() const;
    double TimeAxisMax() const;
    // The labelled point of a maximal-heart-rate line: its text ("" when empty).
    static std::string LineLabel(const QLineSeries* series);

public Q_SLOTS:
    // The pre-test set-up; runs once, queued by the first show.
    void FormShow();
    void StartToolButtonClick();
    void StopToolButtonClick();
    void AnalyzeToolButtonClick();
    void HelpToolButtonClick();
    // Refused while the end of a test runs.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    // ---- the kind's part ----
    virtual std::string GetTableName() = 0;
    // The end of a test; see the header comment.
    void FinishTest(RunEnd end);
    // Starts the kind's test and sends the first workload; may throw Test::EConnectFailed.
    virtual bool StartTest() = 0;
    virtual bool StopTest() = 0;
    virtual void OnTestTick() = 0;
    // Builds a new Test, sets the selector and writes the start instructions; may throw Test::EConnectFailed.
    virtual bool PrepareTest() = 0;
    virtual bool OpenAnalysis() = 0;
    // Sets Created() and stores the record through StoreRecord; true when stored.
    virtual bool SaveTest() = 0;
    virtual void UpdateCaption() = 0;
    virtual void PollBike() = 0;

    // ---- operations for the derived windows ----
    // mode: 0 power in W, 1 force, 2 oxygen uptake in l/min held in tenths, 3 in ml/kg/min.
    void ShowSample(unsigned rpm, unsigned heartRate, int power, int force, unsigned second, int mode,
                    bool inCooldown, bool servoOff);
    void AddChartPoints(unsigned second, unsigned rpm, unsigned heartRate, int measuredWorkload, int mode,
                        bool servoOff);
    // One point more, as a running test's look-ahead adds it.
    void AddComingWorkloadPoint(unsigned level, unsigned second, int mode);
    // A whole drawing at once, in place of what the coming workload showed.
    void DrawComingWorkload(const ComingWorkload& drawing);
    void AddInfoLine(const std::string& text);
    void ShowElapsedTime(unsigned second);
    void AddHeartRateRow(int second, int heartRate);
    void RollBackDisplay(int second);
    void MarkWorkloadOverMax() { workloadOverMax_ = true; }
    void AppendAdditionalInfo(const std::string& text) { AppendSentence(runSettings_.AdditionalInfo, text); }
    void SetServoOff(bool off);
    // The fields every kind's stored record takes from the run: Created
    // (now), the person, the run settings' supervisor, information and Borg
    // choice, the Borg ratings, the maximal heart rate, `samples`, Recorded 1
    // and the person's weight in whole kilograms.
    void FillCommonRecord(CIxoBaseTest& record, std::vector<TestParams::TestData> samples);
    // Stores the filled record with `store`; true when stored. A store that
    // fails is kept: the window's close offers to run it again on the same record.
    bool StoreRecord(std::function<bool()> store);
    // Between runs: on the first poll builds the window's test through `make`;
    // when that fails no heart rate is shown for the window's life. Then
    // shows the live readings of `test` (see ShowPolledReadings).
    template <class T, class Make>
    void PollBetweenRuns(std::unique_ptr<T>& test, Make make, bool followServo = true) {
        try {
            if (!pollTestBuilt_) {
                try {
                    test = make();
                } catch (const std::exception&) {
                    pollingOn_ = false;
                }
                pollTestBuilt_ = true;
            }
            if (!pollingOn_) {
                live_heart_rate::ShowNone(*HeartRateLabel);
                return;
            }
            ShowPolledReadings(test.get(), followServo);
        } catch (const std::exception&) {
            // The next poll tries again.
        }
    }
    // The live readings of `test` (none without one), and with followServo the
    // servo state of its ergometer, asked for once after it first answers.
    void ShowPolledReadings(Test* test, bool followServo);
    void SetMetronomeRpm(int rpm);
    void DrawMaxHrLines();
    void RemovePointsAfter(int second);
    // Builds the analysis window of the stored test of `kind` through the
    // installed opener, 72 px below its default place; false when there is none.
    bool OpenAnalysisWindow(TestKind kind, int testId);

    void ShowReadyState();
    void BeginRun();
    void StopRun();
    void ClearReadings();
    void ResetHeartRateGrid();
    void ArrangeToolWindows();
    void ShowMetronome();
    void HideMetronome();
    void ShowBorgPanel();
    void HideBorgPanel();
    void ShowTagWindow();
    void HideTagWindow();

    // ---- set-up and end of a test ----
    bool SetUpTestRun();
    bool TakeMainWindowPerson();
    bool RunSettingsDialog();
    // The pre-test dialog over the window's records; answers its modal result.
    // The plain dialog unless a kind has its own (it then calls RunPreTestDialogOver).
    virtual int RunPreTestDialog();
    // Whether the pre-test dialog offers the cool-down choice; a kind whose
    // protocol decides the cool-down offers none.
    virtual bool OffersCooldownChoice() const { return true; }
    // Shows `dialog` with the cooldown choice preset from the settings and
    // keeps the operator's choice for this run and the next ones.
    int RunPreTestDialogOver(TTestSettingsForm& dialog);

    CIxoPerson* Person() const { return person_; }
    // Kept from the set-up: what the stored test and its analysis are filed under.
    int PersonId() const { return personId_; }
    double Created() const { return created_; }
    void SetCreated(double created) { created_ = created; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    void SetPwcResult(int target, float pwc, float pwcPerKg);
    void SetPwcMode(bool on) { pwcMode_ = on; }
    bool IsMetric() const { return metric_; }
    bool IsServoOff() const { return servoOff_; }
    MainWindowAccess* MainWindow() const { return mainWindow_; }
    QValueAxis* WorkloadAxis() const { return rightAxis_; }
    QChart* Chart() const { return chart_; }
    void SetTimeAxisRange(double minimum, double maximum);
    // The time axis after each display reset, in half-second units; the chart scrolls beyond it.
    virtual int TimeAxisSpan() const { return 720; }
    // Whether a run that was not stopped went through a cool-down, which its stored
    // information then says: the setting, for the kinds whose tests follow it.
    virtual bool RunHasCooldown() const;

    unsigned workload_ = 0;
    TestParams::TickResult lastTick_{};
    std::vector<int> borgValues_;
    CIxoTestSettings testSettings_;
    TestPersonData personData_;
    TestSettings runSettings_;

private:
    void Build();
    QWidget* BuildReadings();
    QWidget* BuildChart();
    QWidget* BuildTables();
    void TranslateForm();
    void OnTickThread();
    // Shows a change of the link's state in the notice and the instructions.
    void ShowLinkState(bool lost);
    void OnPollThread();
    void FormClose();
    // The refusal of a port the system refused, else "_ConnectionFailed".
    void ShowConnectionFailed(const PortOpening& opening);
    void WaitForFinalBorg();
    void CompleteFinish(RunEnd end);
    bool AskToSave();
    void RunInfoDialog(RunEnd end);
    void StoreRun();
    // The end of a store of the run: tags and analysis once stored, else the failure.
    void ShowStoreResult(bool stored);
    // The close's "store again" of a run whose store failed; true once stored.
    bool StoreAgain();
    void OfferRestart();
    void SetGridRow(int row, const QString& time, const QString& heartRate);
    void FitGridColumns();
    void FitToolPanel();
    void ScrollTimeAxisByOne();

    MainWindowAccess* mainWindow_;
    CIxoPerson* person_ = nullptr;
    int personId_ = -1;
    const Variant variant_;
    DialogRunner runDialog_ = RunDialogModally;
    RunState state_ = RunState::Created;
    bool restart_ = false;  // Start restarts: the run before has ended
    bool setUpDone_ = false;
    bool closed_ = false;
    bool metric_;
    bool analysisAllowed_ = false;
    bool stopped_ = false;
    double created_ = 0;
    // The store of a finished run that failed; empty once it is stored.
    std::function<bool()> unstoredRun_;
    float pwcResult_ = 0, pwcPerKg_ = 0;
    int pwcTarget_ = 0;
    bool pwcMode_ = false;
    bool workloadOverMax_ = false;
    bool pollTestBuilt_ = false;
    bool pollingOn_ = true;
    bool pollConnected_ = false;
    bool servoQueryPending_ = true;
    bool servoOff_ = false;
    bool halfSecond_ = false;
    int secondsCounter_ = 0;
    int nextGridRow_ = 1;
    int lastLineSecond_ = 0;
    bool widthTrimmed_ = false;

    TMetronomeForm* metronome_ = nullptr;
    TWorkloadSelForm* workloadSelector_ = nullptr;
    TBorgsIndexForm* borgPanel_ = nullptr;
    TTagForm* tagWindow_ = nullptr;
    QGroupBox* metronomWrapper_ = nullptr;
    QGroupBox* workloadWrapper_ = nullptr;
    QChart* chart_ = nullptr;
    QCategoryAxis* bottomAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    QValueAxis* topAxis_ = nullptr;
    QTimer borgWait_;
    QElapsedTimer borgWaitStarted_;
    RunEnd borgWaitEnd_ = RunEnd::FailedEarly;
    std::unique_ptr<CIxoTimerDriver> tickBeat_;
    std::unique_ptr<CIxoTimerDriver> pollBeat_;
};
