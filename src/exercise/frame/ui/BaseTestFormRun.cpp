// The run of a test window: set-up, start and stop, the beats, the end of a
// test and closing.
#include <QTimer>

#include "base/DateTime.h"
#include "base/UserPrompts.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/WaitCursor.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/Test.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/frame/ui/BorgsIndexForm.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/MetronomeForm.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"

namespace {

constexpr int kLongestBorgWaitMs = 16000;  // the panel itself closes its prompt after 15 s

}  // namespace

void TBaseTestForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The pre-test dialog opens once the window is on the screen.
    if (!setUpDone_) QTimer::singleShot(0, this, &TBaseTestForm::FormShow);
}

void TBaseTestForm::FormShow() {
    if (setUpDone_) return;
    setUpDone_ = true;
    ResetHeartRateGrid();
    if (runSettings_.Tags)
        ShowTagWindow();
    else
        HideTagWindow();
    if (SetUpTestRun() && pollBeat_->IsPaused()) pollBeat_->Resume();
}

void TBaseTestForm::StartToolButtonClick() {
    if (!StartSpeedButton->isEnabled()) return;
    tagWindow_->StartTagClock();
    pollBeat_->Pause();
    try {
        // A restart asks its questions again, as at the window's opening, with the normal cursor.
        if (restart_) {
            if (!PrepareTest()) return;
            restart_ = false;
            ShowReadyState();
        }
        // Cleared before the start, so a start workload over the maximum stays marked.
        workloadOverMax_ = false;
        bool started = false;
        {
            // The test connects at its start; finding the model may ask a silent ergometer for seconds.
            WaitCursor connecting(mainWindow_ ? &mainWindow_->Ui() : nullptr);
            started = StartTest();
        }
        if (started) BeginRun();
    } catch (const Test::EConnectFailed& failure) {
        ShowConnectionFailed(failure.opening);
    }
}

void TBaseTestForm::StopToolButtonClick() {
    StopTest();
    pollBeat_->Pause();
    tagWindow_->StopTagClock();
}

void TBaseTestForm::AnalyzeToolButtonClick() {
    if (!analysisAllowed_) return;
    OpenAnalysis();
    done(QDialog::Accepted);
}

void TBaseTestForm::HelpToolButtonClick() {
    ShellOpener plain;
    ShellOpener& shell = mainWindow_ ? mainWindow_->Shell() : plain;
    if (!OpenInProgramFolder(shell, "Tesval Manual.pdf")) UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("BaseTestForm", "_ManualNotFound"));
}

void TBaseTestForm::done(int result) {
    if (state_ == RunState::Finishing) return;
    FormClose();
    QDialog::done(result);
}

void TBaseTestForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    tickBeat_->Stop();
    pollBeat_->Stop();
    borgWait_.stop();
    metronome_->Stop();
    tagWindow_->StopTagClock();
    borgPanel_->CancelPrompt();
    if (mainWindow_) mainWindow_->TriggerTimer().start();
}

void TBaseTestForm::OnTickThread() {
    // A tick already on its way when the run ended would hand the test's final status out again.
    if (state_ != RunState::Running) return;
    Test* test = CurrentTest();
    const bool ready = !test || test->ReadyForTick();
    ShowLinkState(test && test->IsLinkLost());
    if (!ready) return;
    halfSecond_ = !halfSecond_;
    if (!halfSecond_) {
        if (secondsCounter_ == lastLineSecond_ + 29) InfoMemo->clear();
        ++secondsCounter_;
    }
    OnTestTick();
}

void TBaseTestForm::OnPollThread() { PollBike(); }

void TBaseTestForm::ShowLinkState(bool lost) {
    const std::string line = LinkLossNotice->Update(lost, {RpmLabel, ForceLabel}, HeartRateLabel);
    if (!line.empty()) AddInfoLine(line);
}

void TBaseTestForm::ShowConnectionFailed(const PortOpening& opening) {
    UserPrompts::Instance().ShowMessage(
        opening.RefusalOr(TextCtrl::Instance().GetText("BaseTestForm", "_ConnectionFailed")));
}

bool TBaseTestForm::OpenAnalysisWindow(TestKind kind, int testId) {
    return analysis_openers::ShowBelow(AnalysisWindowOf(kind),
                                       TestIds{static_cast<int>(kind), personId_, testId}, metric_,
                                       mainWindow_) != nullptr;
}

void TBaseTestForm::ShowPolledReadings(Test* test, bool followServo) {
    int heartRate = 0, rpm = 0;
    if (test) test->ReturnHrRpm(pollConnected_, heartRate, rpm);
    live_heart_rate::Show(*HeartRateLabel, heartRate);
    RpmLabel->setNum(rpm);
    pollConnected_ = test && test->IsConnected();
    if (!followServo) return;
    Bike* bike = test ? test->Ergometer() : nullptr;
    if (pollConnected_ && servoQueryPending_ && bike) {
        bike->RequestServoState();
        servoQueryPending_ = false;
    }
    if (bike && bike->IsServoStateKnown()) SetServoOff(bike->IsServoOff());
}

void TBaseTestForm::SetPwcResult(int target, float pwc, float pwcPerKg) {
    pwcTarget_ = target;
    pwcResult_ = pwc;
    pwcPerKg_ = pwcPerKg;
}

// ---- run states ----

void TBaseTestForm::ShowReadyState() {
    state_ = RunState::Ready;
    LinkLossNotice->Reset();
    StopSpeedButton->setEnabled(false);
    StartSpeedButton->setEnabled(true);
    AnalyzeSpeedButton->setEnabled(false);
    ResetHeartRateGrid();
    ClearReadings();
    ShowElapsedTime(0);
    lastLineSecond_ = 0;
    if (runSettings_.Metronome) {
        ShowMetronome();
        SetMetronomeRpm(testSettings_.RPM);
    } else {
        HideMetronome();
    }
    if (runSettings_.Borg)
        ShowBorgPanel();
    else
        HideBorgPanel();
    if (runSettings_.Tags)
        ShowTagWindow();
    else
        HideTagWindow();
    ArrangeToolWindows();
    DrawMaxHrLines();
}

void TBaseTestForm::BeginRun() {
    state_ = RunState::Running;
    secondsCounter_ = 0;
    borgValues_.clear();
    StartSpeedButton->setEnabled(false);
    StopSpeedButton->setEnabled(true);
    AnalyzeSpeedButton->setEnabled(false);
    InfoMemo->clear();
    if (runSettings_.Borg) borgPanel_->Reset();
    if (runSettings_.Metronome) metronome_->Start();
    if (tickBeat_->IsPaused()) tickBeat_->Resume();
}

void TBaseTestForm::StopRun() {
    StopSpeedButton->setEnabled(false);
    StartSpeedButton->setEnabled(false);
    AnalyzeSpeedButton->setEnabled(false);
    tickBeat_->Pause();
    metronome_->Stop();
}

// ---- set-up ----

bool TBaseTestForm::SetUpTestRun() {
    analysisAllowed_ = false;
    const TestPersonData keptPersonData = personData_;
    const TestSettings keptRunSettings = runSettings_;
    if (!TakeMainWindowPerson()) {
        personData_ = keptPersonData;
        return false;
    }
    if (!RunSettingsDialog()) {
        personData_ = keptPersonData;
        runSettings_ = keptRunSettings;
        return false;
    }
    UpdateCaption();
    StartSpeedButton->setText(QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_StartTest")));
    restart_ = false;
    try {
        InfoMemo->clear();
        if (!PrepareTest()) return false;
        ShowReadyState();
        return true;
    } catch (const Test::EConnectFailed& failure) {
        ShowConnectionFailed(failure.opening);
        return false;
    }
}

bool TBaseTestForm::TakeMainWindowPerson() {
    if (!person_) return false;
    personId_ = person_->ID;
    // The change poll reloads every record; the run keeps the person it started with.
    if (mainWindow_) mainWindow_->TriggerTimer().stop();
    if (runSettings_.Tags) tagWindow_->raise();
    return true;
}

bool TBaseTestForm::RunSettingsDialog() {
    testSettings_.SetPerson(person_);
    const bool stored = GetDataManager()->GetTestSettings(&testSettings_);
    if (RunPreTestDialog() == QDialog::Rejected) return false;
    if (testSettings_.Person) {
        if (stored)
            GetDataManager()->UpdateTestSettings(&testSettings_);
        else
            GetDataManager()->AddTestSettings(&testSettings_);
    }
    DrawMaxHrLines();
    return true;
}

int TBaseTestForm::RunPreTestDialog() {
    TTestSettingsForm dialog(this, OffersCooldownChoice(), &testSettings_, person_, &personData_, &runSettings_);
    return RunPreTestDialogOver(dialog);
}

int TBaseTestForm::RunPreTestDialogOver(TTestSettingsForm& dialog) {
    Settings& settings = Settings::Instance();
    dialog.CoolDownRadioGroup->SetItemIndex(settings.GetCooldown() ? 0 : 1);
    const int result = RunDialog(dialog);
    const bool cooldown = dialog.CoolDownRadioGroup->ItemIndex() == 0;
    settings.StoreCooldown(cooldown);
    return result;
}

// ---- the end of a test ----

void TBaseTestForm::FinishTest(RunEnd end) {
    if (state_ != RunState::Running) return;  // ticks queued behind the end
    state_ = RunState::Finishing;
    StopRun();
    HideMetronome();
    HideTagWindow();
    // The box goes with its selector, or a finished run shows an empty frame.
    workloadSelector_->hide();
    workloadWrapper_->hide();
    borgWaitEnd_ = end;
    if (runSettings_.Borg && end != RunEnd::FailedEarly) {
        if (borgPanel_->IsPrompting()) {
            AddInfoLine(TextCtrl::Instance().GetText("BaseTestForm", "_EnterFinalBorg"));
            borgWaitStarted_.start();
            borgWait_.start();
            return;
        }
        borgValues_ = borgPanel_->GetBorgValues();
    }
    CompleteFinish(end);
}

void TBaseTestForm::WaitForFinalBorg() {
    if (borgPanel_->IsPrompting() && borgWaitStarted_.elapsed() < kLongestBorgWaitMs) return;
    borgWait_.stop();
    borgValues_ = borgPanel_->GetBorgValues();
    CompleteFinish(borgWaitEnd_);
}

void TBaseTestForm::CompleteFinish(RunEnd end) {
    HideBorgPanel();
    const bool save = !stopped_ || UserPrompts::Instance().AskYesNo(TextCtrl::Instance().GetText("BaseTestForm", "_TestStoppedSave"));
    if (save) {
        RunInfoDialog(end);
        StoreRun();
    } else {
        OfferRestart();
    }
    restart_ = true;
    state_ = RunState::Finished;
}

void TBaseTestForm::RunInfoDialog(RunEnd end) {
    TNewTestInfoForm dialog(this);
    if (pwcTarget_ != 0) dialog.ShowPwcResults(pwcTarget_, pwcResult_, pwcPerKg_);
    RunDialog(dialog);
    runSettings_.Supervisor = dialog.Supervisor().toStdString();
    runSettings_.AdditionalInfo = dialog.AdditionalInfo().toStdString();
    if (end == RunEnd::HeartRateTooLow) AppendAdditionalInfo(TextCtrl::Instance().GetText("BaseTestForm", "_HrTooLow"));
    if (end == RunEnd::HeartRateTooHigh)
        AppendAdditionalInfo(TextCtrl::Instance().GetText("BaseTestForm", "_HrTooHigh"));
    if (end == RunEnd::FailedEarly)
        AppendAdditionalInfo(TextCtrl::Instance().GetText("BaseTestForm", "_TestFailedEarly"));
    if (workloadOverMax_) AppendAdditionalInfo(TextCtrl::Instance().GetText("BaseTestForm", "_WorkloadOverMax"));
    if (!stopped_ && RunHasCooldown()) AppendAdditionalInfo(TextCtrl::Instance().GetText("BaseTestForm", "_CooldownOn"));
}

bool TBaseTestForm::RunHasCooldown() const { return Settings::Instance().GetCooldown(); }

void TBaseTestForm::FillCommonRecord(CIxoBaseTest& record, std::vector<TestParams::TestData> samples) {
    SetCreated(DateTime::Now());
    record.SetCreated(Created());
    record.SetPerson(Person());
    record.SetSupervisor(runSettings_.Supervisor);
    record.SetAdditionalInfo(runSettings_.AdditionalInfo);
    record.SetBorgScale(std::vector<int32_t>(borgValues_.begin(), borgValues_.end()));
    record.SetMaxHeartRate(personData_.MaxHr);
    record.SetBorgOn(runSettings_.Borg);
    record.SetData(std::move(samples));
    record.SetRecorded(1);
    record.SetPersonWeight(Person() ? static_cast<double>(Person()->Weight / 1000) : 0.0);
}

bool TBaseTestForm::StoreRecord(std::function<bool()> store) {
    if (store()) return true;
    unstoredRun_ = std::move(store);
    return false;
}

void TBaseTestForm::StoreRun() {
    unstoredRun_ = {};
    ShowStoreResult(SaveTest());
}

bool TBaseTestForm::StoreAgain() {
    const bool stored = unstoredRun_ && unstoredRun_();
    ShowStoreResult(stored);
    return stored;
}

void TBaseTestForm::ShowStoreResult(bool stored) {
    if (stored) {
        unstoredRun_ = {};
        if (runSettings_.Tags) GetDataManager()->AddTags(tagWindow_->GetTags(created_, GetTableName()));
        analysisAllowed_ = true;
        AnalyzeSpeedButton->setEnabled(true);
        OfferRestart();
    } else {
        analysisAllowed_ = false;
        AnalyzeSpeedButton->setEnabled(false);
        UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("BaseTestForm", "_TestSaveFailed"));
    }
}

void TBaseTestForm::OfferRestart() {
    StartSpeedButton->setText(QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_RestartTest")));
    StartSpeedButton->setEnabled(true);
}
