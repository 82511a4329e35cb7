#pragma once
// The run window of the single-ergometer manual test: the operator picks a
// workload mode and a set value, starts, changes the set value freely while
// the person rides and stops when done. The window drives its own ergometer
// with the conversions of ManualMode (it runs no Test engine), keeps its own
// samples, distance and energy, stores the test and opens its analysis.
//
// Seams for tests: the clock drives both beats (IdleBeat, TestBeat), the
// ergometer comes from `bikes`, modal dialogs go through the DialogRunner,
// the report preview through the ReportShower and boxes through UserPrompts.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Report.h"
#include "data/IxoTests.h"
#include "exercise/frame/Test.h"
#include "exercise/frame/ui/DialogRunner.h"
#include "exercise/frame/ui/IxoTimerDriver.h"
#include "exercise/manual/ManualMode.h"
#include "exercise/manual/ManualRunRules.h"

class Bike;
class MainWindowAccess;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
class TLinkLossNotice;
class TMetronomeForm;
class TTagForm;
class TWorkloadSelForm;
struct WindowContext;
namespace run_window_parts {
class RunWindowCloseGuard;
}

class TManualForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimeAxisSpan = 720;  // half seconds: six minutes
    using ReportShower = std::function<void(QWidget* owner, const report::Report& report)>;

    // context.mainWindow gives the selected person, the shell and the analysis
    // window's owner; an empty clock means the steady clock, empty bikes the
    // program's ergometer factory. Connects to the ergometer at once.
    explicit TManualForm(WindowContext& context, CIxoTimer::Clock clock = {}, Test::BikeSource bikes = {});
    ~TManualForm() override;

    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    void SetReportShower(ReportShower shower) { showReport_ = std::move(shower); }

    CIxoTimerDriver& IdleBeat() { return *idleBeat_; }
    // Null while no test runs.
    CIxoTimerDriver* TestBeat() { return testBeat_.get(); }
    Bike* Ergometer() const { return bike_.get(); }
    ManualMode Mode() const { return static_cast<ManualMode>(mode_); }
    int SetValue() const { return setValue_; }
    int Cadence() const { return cadence_; }
    bool TagsEnabled() const { return tags_; }
    const ManualWorkloadRange& Range() const { return range_; }
    const std::vector<TestParams::TestData>& Samples() const { return samples_; }
    const std::vector<int32_t>& WorkloadInfo() const { return workloadInfo_; }
    int Seconds() const { return seconds_; }
    float DistanceMetres() const { return distance_; }
    float Energy() const { return energy_; }
    const CIxoManual& Record() const { return record_; }
    double WorkloadAxisMaximum() const;
    std::string WorkloadAxisTitle() const;
    double TimeAxisMin() const;
    double TimeAxisMax() const;
    // The report the Print button previews.
    report::Report BuildReport() const;

    TMetronomeForm* Metronome() const { return metronome_; }
    TWorkloadSelForm* WorkloadSelector() const { return workloadSelector_; }
    TTagForm* TagWindow() const { return tagWindow_; }

    QGroupBox* MetronomWrapper;
    QGroupBox* WorkloadWrapper;
    QGroupBox* RpmGroupBox;
    QGroupBox* HeartRateGroupBox;
    QGroupBox* AdjustedPowerGroupBox;
    QGroupBox* PowerGroupBox;
    QGroupBox* ForceGroupBox;
    QGroupBox* TimeGroupBox;
    QGroupBox* DistanceGroupBox;
    QGroupBox* SpeedKmhGroupBox;
    QGroupBox* KcalGroupBox;
    QLabel* RpmLabel;
    QLabel* HeartRateLabel;
    QLabel* AdjustedWorkloadLabel;
    QLabel* PowerLabel;
    QLabel* ForceLabel;
    QLabel* TimeLabel;
    QLabel* DistanceLabel;
    QLabel* SpeedKmhLabel;
    QLabel* KcalLabel;
    QPushButton* StartSpeedButton;
    QPushButton* StopSpeedButton;
    QPushButton* SettingsSpeedButton;
    QPushButton* HelpSpeedButton;
    QPushButton* printButton;
    QPushButton* AnalyzeSpeedButton;
    QChartView* TestDataChart;
    QLineSeries* HeartRateSeries;
    QLineSeries* RpmSeries;
    QLineSeries* AdjustedPowerSeries;
    TLinkLossNotice* LinkLossNotice;

public Q_SLOTS:
    void StartToolButtonClick();
    void StopToolButtonClick();
    void SettingsToolButtonClick();
    void HelpToolButtonClick();
    void AnalyzeSpeedButtonClick();
    void printButtonClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    QWidget* BuildToolBar();
    QWidget* BuildReadings();
    QWidget* BuildChart();
    QWidget* BuildTotals();
    void TranslateForm();
    // How the last opening of the port ended.
    PortOpening Connect();
    bool SetWorkloadRange();
    void ResetTest();
    void SendSetValue(int value);
    void OnIdleTimer();
    void OnTestTimer();
    void TakeSample(const Bike::Reading& reading);
    void UpdateDistanceAndEnergy(int rpm, int power);
    void ApplyWorkloadChange();
    void StopTestBeat();
    void UnloadErgometer();
    bool OfferToStore();
    void Store();
    // Stores the held test; a failure is told and the test stays held.
    bool StoreHeldTest();
    void SetTimeAxisRange(double minimum, double maximum);
    void PlaceWindow();
    bool IsVersion3() const;
    double PersonWeightKg() const { return personWeight_; }
    void ShowMessage(const std::string& text) const;
    void ShowConstantForceNotSupported();

    MainWindowAccess* mainWindow_;
    Test::BikeSource bikes_;
    std::unique_ptr<Bike> bike_;
    DialogRunner runDialog_ = RunDialogModally;
    ReportShower showReport_;
    int mode_ = 0;  // ManualMode, edited in place by the settings dialog
    int setValue_ = 0;
    int cadence_ = 50;
    bool tags_ = false;
    bool servoOff_ = false;
    bool requestServoState_ = true;
    int seconds_ = 0;
    bool halfTick_ = false;
    std::vector<TestParams::TestData> samples_;
    std::vector<int32_t> workloadInfo_;
    TestParams::TestData current_{};
    int maxHeartRate_ = 0;
    float distance_ = 0;
    float speed_ = 0;
    float energy_ = 0;
    int distanceUnit_ = 1000;
    int personWeight_ = 0;  // whole kilograms
    ManualWorkloadRange range_{};
    CIxoManual record_;
    // The store of a stopped test that failed, with its tags; empty once stored.
    std::function<bool()> unstoredTest_;
    run_window_parts::RunWindowCloseGuard* closeGuard_ = nullptr;
    bool closed_ = false;

    TMetronomeForm* metronome_ = nullptr;
    TWorkloadSelForm* workloadSelector_ = nullptr;
    TTagForm* tagWindow_ = nullptr;
    QChart* chart_ = nullptr;
    QCategoryAxis* bottomAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    CIxoTimer::Clock clock_;
    std::unique_ptr<CIxoTimerDriver> idleBeat_;
    std::unique_ptr<CIxoTimerDriver> testBeat_;
};
