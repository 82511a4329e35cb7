#include "exercise/astrand/ui/AstrandTestForm.h"

#include <QGroupBox>
#include <QLayout>
#include <QValueAxis>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/ui/ReadableColours.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/TestKind.h"
#include "exercise/astrand/ui/AstrandTestSettingsForm.h"
#include "exercise/astrand/ui/AutomaticWorkloadForm.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/frame/ui/WorkloadSelForm.h"

namespace {

std::string FitnessLevelText(int level) {
    switch (level) {
        case 0: return TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandPoor");
        case 1: return TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandAverage");
        case 2: return TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandGood");
        case 3: return TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandExcellent");
        default: return "";
    }
}

}  // namespace

TAstrandTestForm::TAstrandTestForm(WindowContext& context, CIxoTimer::Clock clock)
    : TBaseTestForm(context, Variant::Astrand, std::move(clock)) {
    setObjectName("AstrandTestForm");
    setWindowTitle("Astrand Test");
    AdjustedPowerGroupBox->setTitle(QString::fromStdString(TextCtrl::Instance().GetText("AstrandTestForm", "_WorkloadKpmW")));
    AdjustedPowerLabel = new QLabel("/ 0", AdjustedPowerGroupBox);
    AdjustedPowerLabel->setObjectName("AdjustedPowerLabel");
    AdjustedPowerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AdjustedPowerLabel->setFont(AdjustedWorkloadLabel->font());
    SetReadableTextColour(*AdjustedPowerLabel, QColor(0, 128, 64));
    AdjustedPowerGroupBox->layout()->addWidget(AdjustedPowerLabel);
    WorkloadAxis()->setTitleText(QString::fromStdString(TextCtrl::Instance().GetText("AstrandTestForm", "_WorkloadKpm")));
    if (Settings::Instance().GetCooldown()) SetTimeAxisRange(TimeAxisMin(), TimeAxisMax() + 120);

    automaticDialog_ = std::make_unique<TAutomaticWorkloadForm>(this);
    ResetSpeedButton = new QPushButton("Reset", TimeGroupBox);
    ResetSpeedButton->setObjectName("ResetSpeedButton");
    ResetSpeedButton->setFlat(true);
    ResetSpeedButton->setAutoDefault(false);
    QFont underlined = ResetSpeedButton->font();
    underlined.setUnderline(true);
    ResetSpeedButton->setFont(underlined);
    ResetSpeedButton->setEnabled(false);
    TimeGroupBox->layout()->addWidget(ResetSpeedButton);
    TranslateControl("AstrandTestForm", ResetSpeedButton);
    ResetSpeedButton->setToolTip(QString::fromStdString(TextCtrl::Instance().GetText("AstrandTestForm", "_ResetSpeedButtonHint")));
    connect(ResetSpeedButton, &QPushButton::clicked, this, &TAstrandTestForm::ResetSpeedButtonClick);
}

TAstrandTestForm::~TAstrandTestForm() = default;

int TAstrandTestForm::LevelWorkload(int level) {
    switch (level) {
        case 0: return 300;
        case 1: return 450;
        case 2: return 600;
        case 3: return 900;
        default: return 0;
    }
}

std::string TAstrandTestForm::WattText(const std::string& kpmLabel) {
    const double kpm = Format::ParseInt(kpmLabel).value_or(0);
    return " / " + Format::Float(kpm / 6.0);
}

std::unique_ptr<AstrandTest> TAstrandTestForm::MakeTest() const {
    const Settings& settings = Settings::Instance();
    return std::make_unique<AstrandTest>(settings.GetComPortName(), testSettings_.RPM, personData_.Female ? 1 : 0,
                                         personData_.Age, settings.GetAutomaticAstrand(), settings.GetCooldown());
}

int TAstrandTestForm::RunPreTestDialog() {
    Settings& settings = Settings::Instance();
    TAstrandTestSettingsForm dialog(this, &testSettings_, Person(), &personData_, &runSettings_);
    dialog.AutomaticRadioGroup->SetItemIndex(settings.GetAutomaticAstrand() ? 0 : 1);
    dialog.SetFitnessLevel(settings.GetAutomaticAstrandLevel());
    dialog.SetLevelDialogRunner([this](QDialog& level) { return RunDialog(level); });
    const int result = RunPreTestDialogOver(dialog);
    if (dialog.AutomaticRadioGroup->ItemIndex() == 1) {
        settings.SetAutomaticAstrand(false);
        settings.StoreAutomaticAstrand(false);
    } else {
        settings.SetAutomaticAstrand(true);
        settings.SetAutomaticAstrandLevel(dialog.GetFitnessLevel());
        settings.StoreAutomaticAstrand(true);
        settings.StoreAutomaticAstrandLevel(dialog.GetFitnessLevel());
    }
    return result;
}

void TAstrandTestForm::UpdateCaption() {
    record_.SetPerson(Person());
    if (!Person()) return;
    setWindowTitle(QString::fromStdString(FormatText(TextCtrl::Instance().GetText("AstrandTestForm", "Caption"), {Person()->FirstName, Person()->LastName})));
}

bool TAstrandTestForm::PrepareTest() {
    test_.reset();
    TWorkloadSelForm& selector = *WorkloadSelector();
    if (personData_.Female)
        selector.SetRange(300, 900, false, 75, 150, 300);
    else
        selector.SetRange(300, 1500, false, 150, 300, 600);
    WorkloadAxis()->setRange(0, 2200);
    SetTimeAxisRange(0, 720);

    const Settings& settings = Settings::Instance();
    int start = 0;
    if (settings.GetAutomaticAstrand()) {
        start = LevelWorkload(settings.GetAutomaticAstrandLevel());
        if (start != 0) AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_AutoStartInfo"));
    } else {
        AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_StartInfo"));
    }
    selector.show();
    selector.SetValueOrMinimum(start);
    selector.EnableButtons();
    workload_ = selector.GetValue();
    test_ = MakeTest();
    return true;
}

bool TAstrandTestForm::StartTest() {
    workload_ = WorkloadSelector()->GetValue();
    ResetSpeedButton->setEnabled(true);
    workloadInfo_.clear();
    halfSecond_ = false;
    if (!test_) return false;
    test_->Start();
    const Settings& settings = Settings::Instance();
    if (settings.GetAutomaticAstrand()) {
        const int levelWorkload = LevelWorkload(settings.GetAutomaticAstrandLevel());
        if (levelWorkload != 0) workload_ = static_cast<unsigned>(levelWorkload);
    }
    SetWorkloadChecked(workload_);
    return true;
}

void TAstrandTestForm::SetWorkloadChecked(unsigned workload) {
    workload_ = workload;
    test_->SetWorkload(static_cast<int>(workload));
    if (static_cast<int>(workload) > MaximumWorkload()) MarkWorkloadOverMax();
}

bool TAstrandTestForm::StopTest() {
    ResetSpeedButton->setEnabled(false);
    if (test_) test_->StopByUser();
    return true;
}

void TAstrandTestForm::OnTestTick() {
    if (!test_) return;
    TWorkloadSelForm& selector = *WorkloadSelector();
    if (selector.IsModified()) SetWorkloadChecked(selector.GetValue());
    lastTick_ = test_->Tick();
    const TestParams::TestData& data = lastTick_.Data;
    const bool cooldown = test_->IsInCooldown();
    if (cooldown) workload_ = 0;
    const auto second = static_cast<unsigned>(data.Second);
    ShowSample(static_cast<unsigned>(data.Rpm), static_cast<unsigned>(data.HeartRate), data.Power * 6, data.Force,
               second, 0, cooldown, IsServoOff());
    halfSecond_ = !halfSecond_;
    if (!halfSecond_) workloadInfo_.push_back(static_cast<int32_t>(selector.GetValue()));
    AdjustedPowerLabel->setText(QString::fromStdString(WattText(AdjustedWorkloadLabel->text().toStdString())));
    ActOnMessage(lastTick_.Msg, second);
    if (lastTick_.Msg.Code == TestMessageCode::AutoProposeIncrease) ConfirmAutomaticIncrease(lastTick_.Msg.Value);
}

void TAstrandTestForm::EndWith(const std::string& line, RunEnd end, int heartRate, unsigned second) {
    AddInfoLine(line);
    if (end != RunEnd::FailedEarly) AddHeartRateRow(static_cast<int>(second), heartRate);
    FinishTest(end);
    ResetSpeedButton->setEnabled(false);
}

void TAstrandTestForm::ActOnMessage(const TestParams::Message& message, unsigned second) {
    switch (message.Code) {
        case TestMessageCode::MinuteHeartRate:
            AddHeartRateRow(static_cast<int>(second), message.Value);
            break;
        case TestMessageCode::WorkloadLocked: {
            WorkloadSelector()->DisableButtons();
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_WorkloadSelectOver"));
            int low = 0, high = 0;
            AstrandTest::GetTargetHrBand(low, high, personData_.Female ? 1 : 0, static_cast<int>(workload_));
            AddInfoLine(FormatText(TextCtrl::Instance().GetText("AstrandTestForm", "_FinalHRLimits"), {low, high}));
            break;
        }
        case TestMessageCode::TestPassed:
            if (!test_->IsInCooldown()) acceptedHr_ = message.Value;
            EndWith(TextCtrl::Instance().GetText("AstrandTestForm", "_TestSuccesfull"), RunEnd::Passed, message.Value, second);
            break;
        case TestMessageCode::HeartRateAboveBand:
            EndWith(TextCtrl::Instance().GetText("AstrandTestForm", "_TestFailedHrTooHi"), RunEnd::HeartRateTooHigh, message.Value, second);
            break;
        case TestMessageCode::HeartRateBelowBand:
            EndWith(TextCtrl::Instance().GetText("AstrandTestForm", "_TestFailedHrTooLo"), RunEnd::HeartRateTooLow, message.Value, second);
            break;
        case TestMessageCode::TestFailed:
            EndWith(TextCtrl::Instance().GetText("AstrandTestForm", "_TestFailed"), RunEnd::FailedEarly, message.Value, second);
            break;
        case TestMessageCode::HeartRateNotSteady:
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_HRNotSteady"));
            break;
        case TestMessageCode::HeartRateMissing:
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_HeartRateMissing"));
            break;
        case TestMessageCode::CooldownStarted:
            acceptedHr_ = message.Value;
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_CooldownStart"));
            ResetSpeedButton->setEnabled(false);
            break;
        case TestMessageCode::CooldownFinished:
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_CooldownFinish"));
            FinishTest(RunEnd::Passed);
            break;
        case TestMessageCode::AutoKeepWorkload:
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandControl"));
            break;
        case TestMessageCode::AutoControlEnds:
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandControlDone"));
            break;
        case TestMessageCode::AutoControlStarts:
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandControlStart"));
            break;
        case TestMessageCode::AutoMaximumReached:
            AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_MaxWorkloadReached"));
            break;
        default:
            break;
    }
}

void TAstrandTestForm::ConfirmAutomaticIncrease(int increase) {
    automaticDialog_->SetIncrease(increase);
    if (RunDialog(*automaticDialog_) != QDialog::Accepted) return;
    AddInfoLine(TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandControlMode"));
    AddInfoLine(FormatText(TextCtrl::Instance().GetText("AstrandTestForm", "_AstrandControlInc"), {increase}));
    SetWorkloadChecked(workload_ + static_cast<unsigned>(increase));
    WorkloadSelector()->SetValue(workload_);
}

void TAstrandTestForm::ResetSpeedButtonClick() {
    if (!test_) return;
    const unsigned second = test_->Reset();
    ShowElapsedTime(second);
    RollBackDisplay(static_cast<int>(second));
    // One workload-info entry per second: the seconds rolled back lose theirs.
    if (workloadInfo_.size() > second) workloadInfo_.resize(second);
}

bool TAstrandTestForm::SaveTest() {
    if (!test_) return false;
    const Settings& settings = Settings::Instance();
    if (settings.GetAutomaticAstrand()) {
        const std::string level = FitnessLevelText(settings.GetAutomaticAstrandLevel());
        if (!level.empty()) AppendAdditionalInfo(TextCtrl::Instance().GetText("AstrandTestForm", "_ControlStart") + " " + level);
    }
    FillCommonRecord(record_, test_->GetSamples());
    record_.SetWorkload(test_->GetWorkload());
    record_.SetWorkloadInfo(workloadInfo_);
    record_.SetAcceptedHr(acceptedHr_);
    // The store answers whether the row exists: a failed store offers no analysis of it.
    return StoreRecord([this] { return GetDataManager()->AddAstrandTest(&record_, true); });
}

bool TAstrandTestForm::OpenAnalysis() { return OpenAnalysisWindow(TestKind::Astrand, record_.ID); }

void TAstrandTestForm::PollBike() {
    PollBetweenRuns(test_, [this] { return MakeTest(); });
}
