#include "exercise/pwc/ui/PWCTestForm.h"

#include <QValueAxis>
#include <limits>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/TestKind.h"
#include "base/ui/WindowContext.h"
#include "exercise/pwc/PwcSettingsChoice.h"
#include "exercise/pwc/ui/PWCPrepForm.h"
#include "exercise/pwc/ui/PWCSettingsForm.h"

TPWCTestForm::TPWCTestForm(WindowContext& context, CIxoTimer::Clock clock)
    : TBaseTestForm(context, Variant::Plain, std::move(clock)),
      makeEngine_([](const std::string& port, int rpm, bool cooldown) {
          return std::make_unique<PWCTest>(port, rpm, cooldown);
      }) {
    setObjectName("PWCTestForm");
    setWindowTitle("PWC Test");
    SetPwcMode(true);
}

// The engine's destructor unloads the ergometer; it goes before the window.
TPWCTestForm::~TPWCTestForm() { engine_.reset(); }

std::unique_ptr<PWCTest> TPWCTestForm::MakeEngine() const {
    const Settings& settings = Settings::Instance();
    std::unique_ptr<PWCTest> engine = makeEngine_(settings.GetComPortName(), testSettings_.RPM, settings.GetCooldown());
    engine->SetHRLimit(hrLimit_);
    engine->SetIncreaseWatt(increaseWatt_);
    engine->SetStartWatt(startWatt_);
    return engine;
}

void TPWCTestForm::UpdateCaption() {
    record_.SetPerson(Person());
    if (!Person()) return;
    setWindowTitle(QString::fromStdString(
        FormatText(TextCtrl::Instance().GetText("PWCTestForm", "CaptionGen"), {Person()->FirstName, Person()->LastName})));
}

bool TPWCTestForm::PrepareTest() {
    {
        TPWCPrepForm questionnaire(this);
        RunDialog(questionnaire);
    }
    if (!settingsForm_) settingsForm_ = std::make_unique<TPWCSettingsForm>(this);
    RunDialog(*settingsForm_);
    hrLimit_ = pwc_settings::CappedTarget(settingsForm_->GetHRLimit(), personData_.MaxHr);
    startWatt_ = settingsForm_->GetStartWatt();
    increaseWatt_ = settingsForm_->GetIncreaseWatt();
    if (Person())
        setWindowTitle(QString::fromStdString(FormatText(TextCtrl::Instance().GetText("PWCTestForm", "Caption"),
                                                         {hrLimit_, Person()->FirstName, Person()->LastName})));
    timePeriod_ = kTimePeriod;
    // No value of an earlier run may show at the end of this one.
    pwcResult_ = 0;
    pwcResultKg_ = 0;
    runEnded_ = false;
    SetPwcResult(hrLimit_, pwcResult_, pwcResultKg_);
    engine_.reset();
    WorkloadAxis()->setMax(1600);
    DrawMaxHrLines();
    engine_ = MakeEngine();
    AddInfoLine(TextCtrl::Instance().GetText("PWCTestForm", "_StartInfo"));
    return true;
}

bool TPWCTestForm::StartTest() {
    if (!engine_) return false;
    engine_->Start();
    engine_->SetWorkload(startWatt_);
    return true;
}

bool TPWCTestForm::StopTest() {
    if (engine_) engine_->StopByUser();
    return true;
}

void TPWCTestForm::OnTestTick() {
    if (!engine_ || runEnded_) return;
    lastTick_ = engine_->Tick();
    const TestParams::TestData& data = lastTick_.Data;
    workload_ = static_cast<unsigned>(engine_->GetWorkload());
    const auto second = static_cast<unsigned>(data.Second);
    // The ergometer reports watts, which the window shows under its watt caption.
    ShowSample(static_cast<unsigned>(data.Rpm), static_cast<unsigned>(data.HeartRate), data.Power, data.Force,
               second, 0, engine_->IsInCooldown(), IsServoOff());
    ActOnMessage(lastTick_.Msg, second);
}

void TPWCTestForm::ActOnMessage(const TestParams::Message& message, unsigned second) {
    switch (message.Code) {
        case TestMessageCode::MinuteHeartRate:
            AddHeartRateRow(static_cast<int>(second), message.Value);
            break;
        case TestMessageCode::TestFailed:
            End(TextCtrl::Instance().GetText("PWCTestForm", "_TestFailed"), RunEnd::FailedEarly);
            break;
        case TestMessageCode::CooldownFinished:
            TakePwcValue();
            End(TextCtrl::Instance().GetText("PWCTestForm", "_TestSuccesfull"), RunEnd::Passed);
            break;
        case TestMessageCode::PowerRaisedToMinimum:
            AddInfoLine(TextCtrl::Instance().GetText("Restrictions", "_SetPowerSmaller"));
            break;
        case TestMessageCode::WorkloadHeldWithoutHeartRate:
            AddInfoLine(FormatText(TextCtrl::Instance().GetText("PWCTestForm", "_NoHeartRateLoadHeld"),
                                   {message.Value}));
            break;
        default:
            break;
    }
}

void TPWCTestForm::End(const std::string& line, RunEnd end) {
    runEnded_ = true;
    AddInfoLine(line);
    SetPwcResult(hrLimit_, pwcResult_, pwcResultKg_);
    FinishTest(end);
}

void TPWCTestForm::TakePwcValue() {
    if (const auto pwc = PwcValue(hrLimit_, engine_->PrevStageHR(), engine_->LastStageHR(), increaseWatt_,
                                  engine_->PrevStageWorkload()))
        pwcResult_ = *pwc;
    const int grams = Person() ? Person()->Weight : 0;
    // Without a weight there is no value per kilogram; the end dialog shows a dash.
    pwcResultKg_ = grams > 0 ? pwcResult_ / static_cast<float>(grams) * 1000 : std::numeric_limits<float>::quiet_NaN();
}

bool TPWCTestForm::SaveTest() {
    if (!engine_) return false;
    FillCommonRecord(record_, engine_->GetSamples());
    record_.SetIncreaseWatt(static_cast<float>(increaseWatt_));
    record_.SetStartWatt(static_cast<float>(startWatt_));
    record_.SetHRLimit(static_cast<float>(hrLimit_));
    record_.SetTimePeriod(timePeriod_);
    // The store answers whether the row exists: a failed store offers no analysis of it.
    return StoreRecord([this] { return GetDataManager()->AddPWCTest(&record_, true); });
}

bool TPWCTestForm::OpenAnalysis() { return OpenAnalysisWindow(TestKind::PWC, record_.ID); }

void TPWCTestForm::PollBike() {
    PollBetweenRuns(engine_, [this] { return MakeEngine(); });
}
