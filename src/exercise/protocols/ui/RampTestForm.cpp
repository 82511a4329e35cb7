/*
 * Runs the incremental test in its window. PrepareTest builds a fresh RampTest, StartTest draws
 * the plan and starts the engine, and OnTestTick takes a reading, shows the sample and then acts
 * on the message that came with it. StopTest either begins the cool-down, whose end arrives later
 * as a message, or stops the test at once. SaveTest fills the record from the same test object, so
 * test_ must still hold the finished run by then.
 */
#include "exercise/protocols/ui/RampTestForm.h"

#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/RecordLookup.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/ComingWorkload.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "exercise/protocols/RampStages.h"

namespace {

constexpr double kNormalShare = 0.75;  // below this share of the max HR the alarm look ends

// A duration of 0 would make the modulo in the planned steps divide by zero; with the minimum of 1
// the workload changes at each point instead.
int AtLeastOneSecond(int seconds) { return std::max(seconds, 1); }

}  // namespace

TRampTestForm::TRampTestForm(WindowContext& context, const CIxoRampProtocol& protocol, CIxoTimer::Clock clock)
    : TBaseTestForm(context, Variant::Plain, std::move(clock)), protocol_(protocol) {
    setObjectName("RampTestForm");
    setWindowTitle("Incremental Test");
    WorkloadAxis()->setRange(0, kWorkloadAxisMaximum);
    SetHeartRateLook(false);
}

TRampTestForm::~TRampTestForm() = default;

// The test gets the address of the window's own protocol copy. That member is declared before
// test_, so it is destroyed after it and the address stays valid for the test's whole life.
std::unique_ptr<RampTest> TRampTestForm::MakeTest() const {
    return std::make_unique<RampTest>(Settings::Instance().GetComPortName(), testSettings_.RPM, personData_.MaxHr,
                                      &protocol_);
}

void TRampTestForm::UpdateCaption() {
    record_.SetPerson(Person());
    if (!Person()) return;
    setWindowTitle(QString::fromStdString(FormatText(TextCtrl::Instance().GetText("RampTestForm", "Caption"),
                                                     {Person()->FirstName, Person()->LastName})));
}

bool TRampTestForm::PrepareTest() {
    // Destroys the old test first; assignment alone would build the new one while the old still
    // existed.
    test_.reset();
    test_ = MakeTest();
    elapsedSeconds_ = 0;
    SetHeartRateLook(false);
    WorkloadSelector()->hide();
    WorkloadAxis()->setRange(0, kWorkloadAxisMaximum);
    workload_ = test_->GetCurrentWorkload();
    AddInfoLine(TextCtrl::Instance().GetText("RampTestForm", "_RampTestInfo"));
    if (protocol_.Warmup) AddInfoLine(TextCtrl::Instance().GetText("RampTestForm", "_RampWarmupInfo"));
    return true;
}

// Puts one point per second, the warm-up first and the steps shifted by its length. With a 60 s
// warm-up, 30 s steps, start 50 and increase 25, points 60 to 89 hold 50 and 90 to 119 hold 75.
// The last point is 600 at 720: the limit is checked before the raise, so the first value to reach
// it is still drawn.
void TRampTestForm::DrawPlannedWorkload() {
    ComingWorkload drawing(0);
    int offset = 0;
    if (protocol_.Warmup) {
        offset = AtLeastOneSecond(protocol_.WarmupDuration);
        for (int i = 0; i < offset; ++i)
            drawing.Add(static_cast<unsigned>(std::max(protocol_.WarmupWorkload, 0)),
                        static_cast<unsigned>(i));
    }
    const int step = AtLeastOneSecond(protocol_.StepDuration);
    long long w = protocol_.StartWorkload;
    for (int i = 0; w < kPlannedWorkloadEnd && i < kPlannedStepPoints; ++i) {
        // Point 0 belongs to the first step and is not raised. Falling steps stop at 0, as a
        // negative value would become a huge unsigned one: 100 with a change of -30 gives 70, 40,
        // 10, 0.
        if (i > 0 && i % step == 0) w = std::max<long long>(w + protocol_.StepWorkload, 0);
        drawing.Add(static_cast<unsigned>(w), static_cast<unsigned>(i + offset));
    }
    DrawComingWorkload(drawing);
}

bool TRampTestForm::StartTest() {
    DrawPlannedWorkload();
    if (!test_) return false;
    if (!test_->Start()) {
        // The only protocol an ergometer refuses: constant force on a version-3 link.
        Series1->clear();
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("Restrictions", "_ConstantForceNotSupported"));
        return false;
    }
    workload_ = test_->GetCurrentWorkload();
    return true;
}

bool TRampTestForm::StopTest() {
    if (!test_) return true;
    // Taken from the last tick before the cool-down is requested, so it is the time reached at the
    // stop.
    elapsedSeconds_ = lastTick_.Data.Second;
    if (protocol_.Cooldown)
        test_->StartCooldown();
    else
        test_->StopByUser();
    return true;
}

void TRampTestForm::OnTestTick() {
    if (!test_) return;
    lastTick_ = test_->Tick();
    const TestParams::TestData& data = lastTick_.Data;
    const bool cooldown = test_->IsInCooldown();
    if (cooldown) workload_ = 0;
    const auto second = static_cast<unsigned>(data.Second);
    ShowSample(static_cast<unsigned>(data.Rpm), static_cast<unsigned>(data.HeartRate), data.Power, data.Force, second,
               0, cooldown, IsServoOff());
    ActOnMessage(lastTick_.Msg, second);
    // Runs after the message, so a low reading overrides an alarm from the same tick. With a
    // maximum of 180 the bound is 135: a reading of 134 ends the alarm look, 135 leaves it.
    if (data.HeartRate < kNormalShare * personData_.MaxHr) SetHeartRateLook(false);
}

// Works in two passes: the first handles messages that are valid in any state, the second those
// that end the run and therefore need it to be still running.
void TRampTestForm::ActOnMessage(const TestParams::Message& message, unsigned second) {
    const TextCtrl& texts = TextCtrl::Instance();
    const int at = static_cast<int>(second);
    switch (message.Code) {
        case TestMessageCode::NewWorkload:
            AddInfoLine(FormatText(texts.GetText("RampTestForm", "_WorkloadChanged"), {message.Value}));
            workload_ = static_cast<unsigned>(std::max(message.Value, 0));
            break;
        case TestMessageCode::MinuteHeartRate:
            AddHeartRateRow(at, message.Value);
            break;
        case TestMessageCode::WarmupDone:
            AddHeartRateRow(at, message.Value);
            AddInfoLine(texts.GetText("RampTestForm", "_WarmupDone"));
            break;
        case TestMessageCode::CooldownStarted:
            AddInfoLine(texts.GetText("RampTestForm", "_CooldownStart"));
            break;
        case TestMessageCode::HeartRateAlarm:
            // Each alarm message flips the look, so repeated ones make the label blink.
            SetHeartRateLook(!alarmShown_);
            break;
        case TestMessageCode::PowerRaisedToMinimum:
            AddInfoLine(texts.GetText("Restrictions", "_SetPowerSmaller"));
            break;
        case TestMessageCode::HeartRateMissing:
            AddInfoLine(texts.GetText("RampTestForm", "_HeartRateMissing"));
            break;
        default:
            break;
    }
    // A run ends once: the final status keeps coming after the end of the cool-down.
    if (State() != RunState::Running) return;
    switch (message.Code) {
        case TestMessageCode::TestPassed:
            AddInfoLine(texts.GetText("RampTestForm", "_TestSuccesfull"));
            AddHeartRateRow(at, message.Value);
            FinishTest(RunEnd::Passed);
            break;
        case TestMessageCode::TestFailed:
            AddInfoLine(texts.GetText("RampTestForm", "_TestFailed"));
            FinishTest(RunEnd::FailedEarly);
            break;
        case TestMessageCode::CooldownFinished:
            AddInfoLine(texts.GetText("RampTestForm", "_CooldownFinish"));
            FinishTest(RunEnd::Passed);
            break;
        default:
            break;
    }
}

void TRampTestForm::SetHeartRateLook(bool alarm) {
    alarmShown_ = alarm;
    // Background and text always together, so the reading stays legible under any theme.
    HeartRateLabel->setStyleSheet(alarm ? "background-color: rgb(255, 0, 0); color: palette(button);"
                                        : "background-color: palette(button); color: rgb(255, 0, 0);");
}

CIxoRampProtocol* TRampTestForm::CachedProtocol() const {
    return FindById(GetDataManager()->RampProtocols(), protocol_.ID);
}

// The record is completed before StoreRecord is called, because the lambda passes record_ itself
// to the data manager.
bool TRampTestForm::SaveTest() {
    if (!test_) return false;
    FillCommonRecord(record_, test_->GetSamples());
    // The stored test outlives this window: it refers to the cached protocol, never to the window's copy.
    record_.SetProtocol(CachedProtocol());
    record_.SetElapsedSeconds(elapsedSeconds_);
    FillStages(record_, *test_);
    return StoreRecord([this] { return GetDataManager()->AddRampTest(&record_, true); });
}

bool TRampTestForm::OpenAnalysis() { return OpenAnalysisWindow(TestKind::Incremental, record_.ID); }

// Between runs the ramp window leaves the servo state alone.
void TRampTestForm::PollBike() {
    // Passing MakeTest as a lambda means the port name is read when a test is built, not when
    // polling is requested.
    PollBetweenRuns(test_, [this] { return MakeTest(); }, false);
}

int RunIncrementalTestWindow(WindowContext& context) {
    // Without a protocol no window opens, and the caller sees the same result as for a rejected
    // dialog.
    if (!context.protocol) return QDialog::Rejected;
    TRampTestForm window(context, *context.protocol);
    return window.exec();
}
