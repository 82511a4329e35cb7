/*
 * Runs one custom protocol test in a window: asks how to draw the coming workload, builds an
 * engine, and turns each of its ticks into display, chart and run-state changes. The engine is
 * replaced, not rewound: redrawing and preparing each go through RenewTest, which leaves test_
 * null when the protocol is refused, so methods using it check first or rely on a caller that did.
 * record_ links the parts, since it carries protocol and person into the engine and later receives
 * the samples for storage. On each tick the engine returns a sample and a message; the message may
 * change workload_, add a row or line, or end the run.
 */
#include "exercise/protocols/ui/CustomProtocolRunForm.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/RecordLookup.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/ComingWorkload.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/protocols/CustomRunRules.h"
#include "exercise/protocols/ui/HowToDrawComingWorkload.h"

namespace {

// Shared by the first drawing and the ticks, which must agree: the drawing fills seconds 1 to 10,
// and the tick of second s then adds the point at s + 10, so the curve continues without a gap.
constexpr int kLookAheadSeconds = 10;

// The display's caption and the workload axis's title of each mode.
std::pair<std::string, std::string> ModeTexts(int mode) {
    TextCtrl& texts = TextCtrl::Instance();
    switch (mode) {
        case 0:
            return {texts.GetText("BaseTestForm", "_WorkloadW"), texts.GetText("BaseTestForm", "_PowerWW")};
        case 1:
            return {texts.GetText("BaseTestForm", "_BrakeForceN"), texts.GetText("BaseTestForm", "_ForceNN")};
        case 2:
            return {texts.GetText("BaseTestForm", "_O2UptakeLMIN"),
                    texts.GetText("BaseTestForm", "_VO2LMINN")};
        case 3:
            return {texts.GetText("BaseTestForm", "_O2UptakeMLKGMIN"),
                    texts.GetText("BaseTestForm", "_VO2MLKGMINN")};
        // An unknown mode gives two empty texts, which ApplyModeTexts skips, so the captions
        // already on the display and axis stay.
        default: return {};
    }
}

// In these modes workload_ is an oxygen uptake, not watts, so the window shows the extra power
// group and works out its number through EquivalentPower on each tick.
bool IsOxygenMode(int mode) { return mode == 2 || mode == 3; }

}  // namespace

// The order matters: record_ needs its protocol and person before the first engine is made from
// it, the dialog runner must be set before the option dialog runs, and option_ must be known
// before the coming workload is drawn.
TCustomProtocolRunForm::TCustomProtocolRunForm(WindowContext& context, const CIxoCustomProtocol& protocol,
                                               CIxoTimer::Clock clock, DialogRunner runner)
    : TBaseTestForm(context, Variant::Plain, std::move(clock)), protocol_(protocol) {
    setObjectName("CustomProtocolRunForm");
    setWindowTitle("Custom Protocol");
    SetDialogRunner(runner);
    record_.SetProtocol(&protocol_);
    record_.SetPerson(Person());

    powerLabel_ = new QLabel("0", this);
    powerLabel_->setObjectName("PowerLabel");
    powerLabel_->setAlignment(Qt::AlignCenter);
    powerLabel_->setFont(AdjustedWorkloadLabel->font());
    powerGroup_ = new QGroupBox("Watts", this);
    powerGroup_->setObjectName("PowerGroupBox");
    (new QVBoxLayout(powerGroup_))->addWidget(powerLabel_);
    // The power group goes directly after the adjusted power group, but only if that group sits in
    // a box layout; with another layout it stays a child of the window without a layout position.
    if (auto* row = qobject_cast<QBoxLayout*>(AdjustedPowerGroupBox->parentWidget()->layout()))
        row->insertWidget(row->indexOf(AdjustedPowerGroupBox) + 1, powerGroup_);
    settingsButton_ = new QPushButton("Settings", this);
    settingsButton_->setObjectName("SettingsSpeedButton");
    // Push buttons in a dialog are auto-default, so without this the Enter key could open the
    // settings.
    settingsButton_->setAutoDefault(false);
    if (auto* tools = findChild<QWidget*>("ToolBarPanel"))
        if (auto* grid = qobject_cast<QGridLayout*>(tools->layout()))
            grid->addWidget(settingsButton_, 2, 0, 1, 2);
    connect(settingsButton_, &QPushButton::clicked, this, Guarded([this] { SettingsSpeedButtonClick(); }));
    TranslateControl("CustomProtocolRunForm", powerGroup_);
    TranslateControl("CustomProtocolRunForm", settingsButton_);

    THowToDrawComingWorkload options(this);
    RunDialog(options);
    // The option is read however the dialog was closed; its result is not looked at.
    option_ = options.Option();

    ApplyModeTexts();
    const AxisRange axis = CustomRunWorkloadAxis(protocol_.Steps, protocol_.Mode);
    // An empty or reversed range leaves the axis as the base window set it.
    if (axis.minimum < axis.maximum) WorkloadAxis()->setRange(axis.minimum, axis.maximum);
    setWindowTitle(QString::fromStdString(
        FormatText(TextCtrl::Instance().GetText("CustomProtocolRunForm", "Caption"), {protocol_.Name})));
    // A virtual call from a constructor reaches this class's version, not an override in a derived
    // class.
    RedrawComingWorkload();

    const bool oxygen = IsOxygenMode(protocol_.Mode);
    powerGroup_->setVisible(oxygen);
    powerLabel_->setText("0");
}

TCustomProtocolRunForm::~TCustomProtocolRunForm() = default;

void TCustomProtocolRunForm::ApplyModeTexts() {
    const auto [caption, title] = ModeTexts(protocol_.Mode);
    if (!caption.empty()) AdjustedPowerGroupBox->setTitle(QString::fromStdString(caption));
    if (!title.empty()) WorkloadAxis()->setTitleText(QString::fromStdString(title));
}

// Weight is held in thousandths of a kilogram, so 72000 gives 72; without a person the engine gets
// 0.
double TCustomProtocolRunForm::WeightKg() const {
    return Person() ? static_cast<double>(Person()->Weight / 1000) : 0.0;
}

// The protocol reaches the engine only through record_, so record_ must point to protocol_
// whenever an engine is made.
std::unique_ptr<CustomProtocol> TCustomProtocolRunForm::MakeTest() {
    return std::make_unique<CustomProtocol>(Settings::Instance().GetComPortName(), testSettings_.RPM,
                                            &record_, static_cast<float>(WeightKg()));
}

bool TCustomProtocolRunForm::RenewTest() {
    // The old engine is destroyed before the new one is built, so two never exist together and a
    // refused protocol leaves test_ null instead of the previous engine.
    test_.reset();
    try {
        test_ = MakeTest();
        return true;
    } catch (const CustomProtocol::EInvalidProtocol&) {
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("CustomProtocolRunForm", "_ProtocolLoadFailed"));
        return false;
    }
}

void TCustomProtocolRunForm::UpdateCaption() {
    // The record follows the person even when there is none; only the title is then left
    // unchanged.
    record_.SetPerson(Person());
    if (!Person()) return;
    setWindowTitle(
        QString::fromStdString(FormatText(TextCtrl::Instance().GetText("CustomProtocolRunForm", "_Caption"),
                                          {protocol_.Name, Person()->FirstName, Person()->LastName})));
}

// Each step is drawn from its start second through its end second; the level
// jumps at the shared second.
void TCustomProtocolRunForm::WalkForDrawing(bool firstTenSeconds, ComingWorkload& drawing) {
    test_->ResetToFirstStep();
    std::uint32_t drawn = 0;
    for (int i = 0; !test_->IsProtocolFinished(); ++i) {
        // The level tested is that of the step just drawn, so the short drawing ends after a step
        // of level 0, and draws nothing if the first step has level 0.
        if (firstTenSeconds && (drawn > kLookAheadSeconds || test_->GetCurrentLevel() == 0)) break;
        // The first pass uses the step the reset selected. A later NextStep may finish the
        // protocol, in which case the inner loop adds nothing and the outer one ends.
        if (i > 0) test_->NextStep();
        const std::uint32_t duration = test_->GetStepStart();
        for (std::uint32_t t = drawn; t <= drawn + duration; ++t) {
            if (test_->IsProtocolFinished() || (firstTenSeconds && t > kLookAheadSeconds)) break;
            if (t != 0) drawing.Add(static_cast<unsigned>(test_->GetCurrentLevel()), t);
        }
        drawn += duration;
    }
}

void TCustomProtocolRunForm::RedrawComingWorkload() {
    ComingWorkload drawing(protocol_.Mode);
    // RenewTest stands first so that a fresh engine is made even when nothing is to be drawn. A
    // refused protocol or DontDraw passes on an empty drawing, which replaces the one shown.
    if (RenewTest() && option_ != DontDraw) WalkForDrawing(option_ == TenSecondsAhead, drawing);
    DrawComingWorkload(drawing);
}

void TCustomProtocolRunForm::SettingsSpeedButtonClick() {
    THowToDrawComingWorkload options(this);
    options.SelectDrawRadioGroup()->SetItemIndex(option_);
    RunDialog(options);
    option_ = options.Option();
    RedrawComingWorkload();
}

bool TCustomProtocolRunForm::PrepareTest() {
    RedrawComingWorkload();
    testStopped_ = false;
    // The drawing may have walked the engine through its steps, so the run is prepared with
    // another fresh one.
    return RenewTest();
}

bool TCustomProtocolRunForm::StartTest() {
    RedrawComingWorkload();
    lastPointSecond_ = 0;
    if (!test_) return false;
    // A click on Settings would end in RenewTest and destroy the running engine; StopTest enables
    // the button again.
    settingsButton_->setEnabled(false);
    if (!test_->Start()) {
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("Restrictions", "_ConstantForceNotSupported"));
        return false;
    }
    return true;
}

bool TCustomProtocolRunForm::StopTest() {
    if (!test_) return false;
    settingsButton_->setEnabled(true);
    test_->StopByUser();
    return true;
}

void TCustomProtocolRunForm::ShowTickSample(unsigned second) {
    // Cooldown has no target load, so workload_ drops to 0, and an equivalent power worked out
    // from it afterwards does too.
    if (test_->IsInCooldown()) workload_ = 0;
    const TestParams::TestData& data = lastTick_.Data;
    ShowSample(static_cast<unsigned>(data.Rpm), static_cast<unsigned>(data.HeartRate), data.Power, data.Force,
               second, protocol_.Mode, test_->IsInCooldown(), IsServoOff());
}

void TCustomProtocolRunForm::OnTestTick() {
    if (!test_) return;
    lastTick_ = test_->Tick();
    auto second = static_cast<unsigned>(lastTick_.Data.Second);
    // The starting load is taken from the engine at second 0. Negative values become 0 because
    // workload_ is unsigned and would turn -1 into a huge number.
    if (second == 0) workload_ = static_cast<unsigned>(std::max(test_->GetLookAhead(), 0));
    // One-second steps change the level every second: the sample is shown with
    // the level its message has just set.
    const bool showAfterMessage = test_->GetStepDuration() == 1;
    if (!showAfterMessage) ShowTickSample(second);

    if (option_ == TenSecondsAhead && !test_->IsProtocolFinished()) {
        const int s = static_cast<int>(second);
        // Two ticks can report the same second; the repeated one goes a second further so the
        // points don't coincide. Ticks at 7 and 7 give 17 and 18. Second 0 is exempt because
        // lastPointSecond_ also starts at 0.
        const int at = s == lastPointSecond_ && s != 0 ? s + kLookAheadSeconds + 1 : s + kLookAheadSeconds;
        AddComingWorkloadPoint(static_cast<unsigned>(std::max(test_->GetCurrentLevel(), 0)),
                               static_cast<unsigned>(at), protocol_.Mode);
        lastPointSecond_ = s;
    }

    const TestParams::Message message = lastTick_.Msg;
    // Matters only for one-second steps, whose sample is still to be shown: a level message in the
    // tick of second 12 puts that sample at 11. ActOnMessage below reads the unchanged second from
    // lastTick_.
    if ((message.Code == TestMessageCode::PowerLevelSet || message.Code == TestMessageCode::ForceLevelSet) &&
        second > 0)
        --second;
    ActOnMessage(message, static_cast<unsigned>(lastTick_.Data.Second));
    // Comes after ActOnMessage so that a level set in this tick already counts.
    if (IsOxygenMode(protocol_.Mode))
        powerLabel_->setNum(EquivalentPower(protocol_.Mode, workload_, Person() ? Person()->Weight : 0));
    if (showAfterMessage && test_) ShowTickSample(second);
}

// Level, heart rate and information messages are handled in any run state; the end codes pass the
// running check first, so the first of them to arrive decides testStopped_.
void TCustomProtocolRunForm::ActOnMessage(const TestParams::Message& message, unsigned second) {
    const int at = static_cast<int>(second);
    switch (message.Code) {
        case TestMessageCode::PowerLevelSet:
        case TestMessageCode::ForceLevelSet:
            workload_ = static_cast<unsigned>(std::max(message.Value, 0));
            return;
        case TestMessageCode::MinuteHeartRate: AddHeartRateRow(at, message.Value); return;
        case TestMessageCode::CooldownStarted:
            AddInfoLine(TextCtrl::Instance().GetText("BaseTestForm", "_CooldownStart"));
            return;
        case TestMessageCode::PowerRaisedToMinimum:
            AddInfoLine(TextCtrl::Instance().GetText("Restrictions", "_SetPowerSmaller"));
            return;
        default: break;
    }
    // A run ends once: end codes arriving after the end change nothing.
    if (State() != RunState::Running) return;
    switch (message.Code) {
        case TestMessageCode::TestPassed:
            AddInfoLine(TextCtrl::Instance().GetText("BaseTestForm", "_TestSuccesfull"));
            // The pass message carries a heart rate too, which becomes a row at the second of
            // passing.
            AddHeartRateRow(at, message.Value);
            testStopped_ = false;
            SetStopped(false);
            FinishTest(RunEnd::Passed);
            break;
        case TestMessageCode::TestFailed:
            AddInfoLine(TextCtrl::Instance().GetText("BaseTestForm", "_TestFailed"));
            testStopped_ = true;
            SetStopped(true);
            FinishTest(RunEnd::Passed);
            break;
        case TestMessageCode::CooldownFinished:
            AddInfoLine(TextCtrl::Instance().GetText("BaseTestForm", "_CooldownFinish"));
            testStopped_ = false;
            SetStopped(false);
            FinishTest(RunEnd::Passed);
            break;
        default: break;
    }
}

CIxoCustomProtocol* TCustomProtocolRunForm::CachedProtocol() const {
    return FindById(GetDataManager()->CustomProtocols(), protocol_.ID);
}

bool TCustomProtocolRunForm::SaveTest() {
    if (!test_) return false;
    FillCommonRecord(record_, test_->GetSamples());
    record_.SetKCal(static_cast<int>(test_->GetKCal()));
    return StoreRecord([this] {
        // The stored test outlives this window: it refers to the cached protocol, never to the window's copy.
        record_.SetProtocol(CachedProtocol());
        const bool stored = GetDataManager()->AddCustomTest(&record_, true);
        // The window's own copy is put back whether or not storing worked, because later engines
        // read their protocol from record_.
        record_.SetProtocol(&protocol_);
        return stored;
    });
}

bool TCustomProtocolRunForm::OpenAnalysis() { return OpenAnalysisWindow(TestKind::Custom, record_.ID); }

void TCustomProtocolRunForm::PollBike() {
    // The factory is MakeTest, which, unlike RenewTest, shows no load failure message itself.
    PollBetweenRuns(test_, [this] { return MakeTest(); });
}

int RunCustomProtocolWindow(WindowContext& context, const CIxoCustomProtocol& protocol) {
    // The option dialog has already run by the end of this line; exec() then shows the window,
    // which is destroyed with its protocol copy and record on return.
    TCustomProtocolRunForm window(context, protocol);
    return window.exec();
}
