#pragma once
// The window in which the test leader runs an anaerobic test: the protocol
// and the person, the instructions of each bout state, the live cadence,
// brake weight and bout clock, the rest countdown with its warning beeps,
// Start, Stop, Analysis and Help. It owns the test controller; what the run's
// other threads report reaches it as queued calls of ZorqRunWindowSink.
#include <QDialog>
#include <memory>

#include "anaerobic/run/ZorqRunDisplay.h"
#include "anaerobic/run/ui/TestDataChartManager.h"
#include "anaerobic/run/ui/ZorqRunWindowSink.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTestSettings.h"
#include "exercise/frame/IxoTimer.h"

class CIxoBDataManager;
class CIxoPerson;
class CIxoTimerDriver;
class MainWindowAccess;
class QChart;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class TLinkLossNotice;
class ZorqTestController;
namespace run_window_parts {
class RunWindowCloseGuard;
}

class TTesvalZorqTestForm : public QDialog, public ZorqRunWindowSink {
    Q_OBJECT
public:
    // What Start does now: arm the first bout, arm the stopped one again, or
    // time the armed bout of a start by hand.
    enum class StartAction { StartBout, Restart, StartTiming };

    // Settings and protocol are copied; person and data manager are not owned.
    // A test may give the window's timers its own clock.
    TTesvalZorqTestForm(QWidget* owner, const CIxoTesvalZorqTestSettings& settings,
                        const CIxoTesvalZorqProtocol& protocol, bool siUnits, int startType,
                        CIxoPerson& person, CIxoBDataManager& data, MainWindowAccess* mainWindow,
                        CIxoTimer::Clock clock = {});
    ~TTesvalZorqTestForm() override;

    QObject* SinkObject() override { return this; }
    void OnStateMessage(int state) override;
    void OnTickMessage(int seconds) override;
    void OnDataMessage(int cadence, int heartRate) override;
    bool OnAskInfoMessage(std::string& supervisor, std::string& information) override;
    void OnInfoLineMessage(const std::string& text) override;
    void OnMessageBoxMessage(const std::string& text) override;
    void OnLinkMessage(bool lost) override;

    void StartBitBtnClick();
    void StopBitBtnClick();
    void AnalysisBitBtnClick();
    void HelpBitBtnClick();
    void RestTimerTimer();
    void DataUpdatingTimerTimer();
    // Opens the stored test's analysis; false (and Analysis off) without one.
    bool OpenAnalysis();

    StartAction NextStartAction() const { return startAction_; }
    ZorqTestController& Controller() const { return *controller_; }
    CIxoTimerDriver& RestBeat() const { return *restTimer_; }
    CIxoTimerDriver& DisplayBeat() const { return *displayTimer_; }
    // The pending warning beep's delay; null when none waits.
    CIxoTimerDriver* BeepDelay() const { return beepDelay_.get(); }
    int DisplayIntervalMs() const { return displayInterval_; }
    QWidget* TopPanel() const { return topPanel_; }
    QGroupBox* RpmGroupBox() const { return rpmBox_; }
    QGroupBox* BrakeWeightGroupBox() const { return brakeWeightBox_; }
    QLabel* RpmLabel() const { return rpmLabel_; }
    QLabel* BrakeWeightLabel() const { return brakeWeightLabel_; }
    QLabel* TimeLabel() const { return timeLabel_; }
    QLabel* StartTypeLabel() const { return startTypeLabel_; }
    QLabel* DurationLabel() const { return durationLabel_; }
    QWidget* RestPanel() const { return restPanel_; }
    QPlainTextEdit* InfoMemo() const { return infoMemo_; }
    QTreeWidget* BoutListView() const { return boutList_; }
    QPushButton* StartBitBtn() const { return start_; }
    QPushButton* StopBitBtn() const { return stop_; }
    QPushButton* AnalysisBitBtn() const { return analysis_; }
    QPushButton* HelpBitBtn() const { return help_; }
    QChart* TestDataChart() const { return chart_; }
    TLinkLossNotice* LinkLossNotice() const { return linkLossNotice_; }

protected:
    void done(int result) override;

private:
    QGroupBox* BuildProtocolBox();
    QGroupBox* BuildPersonBox();
    QWidget* BuildTopPanel();
    QGroupBox* BuildChartBox();
    void Translate();
    void ShowProtocolAndPerson();
    void ShowBrakeWeight(std::size_t bout);
    void ShowInfoLines(const std::vector<std::string>& lines);
    void SetBoutStatus(std::size_t bout, const std::string& status);
    void ShowReady();
    void ShowArmed();
    void ShowRunning();
    void ShowBoutFinished();
    void ShowStopped();
    void ShowInterrupted();
    void ShowRestartOffer(const std::vector<std::string>& lines, bool stopOn);
    void SetStartAction(StartAction action);
    void PlayBeep(unsigned frequencyHz, unsigned durationMs, int delayMs);

    const CIxoTesvalZorqTestSettings settings_;
    const CIxoTesvalZorqProtocol protocol_;
    const bool siUnits_;
    const int startType_;
    CIxoPerson& person_;
    MainWindowAccess* mainWindow_;
    const CIxoTimer::Clock clock_;
    const int displayInterval_;

    QTreeWidget* boutList_;
    QLabel* protocolLabel_;
    QLabel* startTypeLabel_;
    QLabel* boutsLabel_;
    QLabel* boutDurationLabel_;
    QLabel* restTimeLabel_;
    QLabel* restWithoutTextLabel_;
    QLabel* restPedalingLabel_;
    QLabel* personWeightLabel_;
    QLabel* seatHeightLabel_;
    QLabel* startFootLabel_;
    QWidget* topPanel_;
    QGroupBox* rpmBox_;
    QGroupBox* pulseBox_;
    QGroupBox* brakeWeightBox_;
    QGroupBox* timeBox_;
    QLabel* rpmLabel_;
    QLabel* brakeWeightLabel_;
    QLabel* timeLabel_;
    QPlainTextEdit* infoMemo_;
    QPushButton* start_;
    QPushButton* stop_;
    QPushButton* analysis_;
    QPushButton* help_;
    QChart* chart_;
    QWidget* restPanel_;
    QLabel* durationLabel_;
    TLinkLossNotice* linkLossNotice_;
    std::unique_ptr<TestDataChartManager> chartManager_;
    std::unique_ptr<CIxoTimerDriver> restTimer_;
    std::unique_ptr<CIxoTimerDriver> displayTimer_;
    std::unique_ptr<CIxoTimerDriver> beepDelay_;

    zorq_run_display::CadenceMean cadenceMean_;
    std::int16_t cadence_ = 0;
    std::int16_t heartRate_ = 0;
    bool boutRunning_ = false;
    std::size_t boutIndex_ = 0;
    int restLeft_ = 0;
    StartAction startAction_ = StartAction::StartBout;
    ZorqRunWindowSink* previousOpen_ = nullptr;
    std::unique_ptr<ZorqTestController> controller_;
    run_window_parts::RunWindowCloseGuard* closeGuard_ = nullptr;
};
