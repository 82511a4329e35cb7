/*
 * Runs a WHO test live between the operator's workload selector and a WHOTest object. PrepareTest
 * creates the test and offers its suggested workload, StartTest starts it with the selected one,
 * and OnTestTick forwards changes, ticks the test and acts on its message. A WorkloadLocked
 * message closes the selector, and NextLevelSuggestion reopens it through HandOverLevel with a
 * higher minimum. SaveTest finally copies the level results into the record. The members test_,
 * workload_ and lockedWorkload_ carry the state between these calls.
 */
#include "exercise/who_ymca/ui/WHOTestForm.h"

#include <QValueAxis>
#include <algorithm>

#include "data/IxoBDataManager.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ui/WorkloadSelForm.h"

namespace {

// Step sizes in watts for the selector; the small step is also the least increase from one level
// to the next.
constexpr unsigned kLargeStep = 20, kMediumStep = 10, kSmallStep = 5;

}  // namespace

// The length is given in half seconds: three levels of 4 minutes are 720 s, hence 1440.
// TimeAxisSpan adds its margin of 20 to make 1460, or 1580 with the cool-down's 120.
TWHOTestForm::TWHOTestForm(WindowContext& context, CIxoTimer::Clock clock)
    : TStageTestForm(context, std::move(clock), "WHOTestForm", TestKindOf<CIxoWHO>::table, TestKind::WHO,
                     1440) {
    setWindowTitle("WHO Test");
    WorkloadAxis()->setRange(0, 500);
    WorkloadAxis()->setTickInterval(100);
}

std::string TWHOTestForm::Text(KindText key) const {
    switch (key) {
        case KindText::Caption: return TextCtrl::Instance().GetText("WHOTestForm", "Caption");
        case KindText::TestInfo: return TextCtrl::Instance().GetText("WHOTestForm", "_TestInfo");
        case KindText::TestSuccesfull: return TextCtrl::Instance().GetText("WHOTestForm", "_TestSuccesfull");
        case KindText::TestFailed: return TextCtrl::Instance().GetText("WHOTestForm", "_TestFailed");
        case KindText::CooldownStart: return TextCtrl::Instance().GetText("WHOTestForm", "_CooldownStart");
        case KindText::CooldownFinish: return TextCtrl::Instance().GetText("WHOTestForm", "_CooldownFinish");
        case KindText::HeartRateMissing:
            return TextCtrl::Instance().GetText("WHOTestForm", "_HeartRateMissing");
    }
    return "";
}

// A suggestion of 75 is shown as the range 65-85W, ten watts to either side.
std::string TWHOTestForm::SuggestionLine(int suggestion) {
    return TextCtrl::Instance().GetText("WHOTestForm", "_WorkloadSuggestion") + std::to_string(suggestion - 10) + "-" +
           std::to_string(suggestion + 10) + "W";
}

// The target is the upper end of the band, not its middle: 130 is shown as 120-130.
std::string TWHOTestForm::TargetLine(int targetHr) {
    return TextCtrl::Instance().GetText("WHOTestForm", "_TargetHR") + std::to_string(targetHr - 10) + "-" +
           std::to_string(targetHr);
}

// Also serves the base's polling between runs, so it has to work without a person; weight and
// height are then 0. The weight is divided by 1000 and loses its fraction, so a stored 75400 is
// passed as 75.
std::unique_ptr<WHOTest> TWHOTestForm::MakeTest() const {
    const Settings& settings = Settings::Instance();
    const CIxoPerson* person = Person();
    const unsigned weight = person ? static_cast<unsigned>(person->Weight / 1000) : 0;
    const unsigned height = person ? static_cast<unsigned>(person->Height) : 0;
    return std::make_unique<WHOTest>(settings.GetComPortName(), testSettings_.RPM, personData_.Female ? 1 : 0, weight,
                                     static_cast<unsigned>(personData_.Age), height, settings.GetCooldown());
}

bool TWHOTestForm::PrepareTest() {
    // The old test is destroyed before the new one is made. Assigning directly would have both
    // alive for a moment, each created for the configured port.
    test_.reset();
    TWorkloadSelForm& selector = *WorkloadSelector();
    selector.SetValueOrMinimum(0);
    selector.EnableButtons();
    selector.SetRange(0, WHOTest::kMaxWorkload, false, kSmallStep, kMediumStep, kLargeStep);
    selector.show();
    test_ = MakeTest();
    const int suggestion = test_->GetSuggestedWorkload();
    // A negative suggestion means there is none: workload_ becomes 0 and the selector keeps its
    // value. A suggestion above kMaxWorkload is cut to that limit.
    workload_ = static_cast<unsigned>(std::clamp(suggestion, 0, static_cast<int>(WHOTest::kMaxWorkload)));
    if (suggestion >= 0) selector.SetValue(static_cast<unsigned>(suggestion));
    AddInfoLine(Text(KindText::TestInfo));
    return true;
}

bool TWHOTestForm::StartTest() {
    // Read again here because the operator may have moved the selector since PrepareTest.
    workload_ = WorkloadSelector()->GetValue();
    // Clears the value locked in a previous run, as the form is reused while the test object is
    // new.
    lockedWorkload_ = 0;
    if (!test_) return false;
    test_->Start();
    test_->SetWorkload(workload_);
    return true;
}

void TWHOTestForm::OnTestTick() {
    if (!test_) return;
    TWorkloadSelForm& selector = *WorkloadSelector();
    if (selector.IsModified()) {
        const unsigned value = selector.GetValue();
        // workload_ follows only if the test accepts the value; otherwise a refused selection
        // would later be stored as the locked workload.
        if (test_->SetWorkload(value)) workload_ = value;
    }
    // Fills lastTick_, so the message and the second below must be read after it. The factor 1
    // keeps the power in watts.
    TickAndShow(1);
    const TestParams::Message& message = lastTick_.Msg;
    const auto second = static_cast<unsigned>(lastTick_.Data.Second);
    // The shared messages come first, as some of them finish the test; nothing specific to this
    // form is left to do then.
    if (ActOnCommonMessage(message, second)) return;
    if (message.Code == TestMessageCode::WorkloadLocked) {
        selector.DisableButtons();
        // Kept for HandOverLevel, which derives the next level's minimum from it.
        lockedWorkload_ = static_cast<int>(workload_);
    } else if (message.Code == TestMessageCode::NextLevelSuggestion) {
        HandOverLevel();
    }
}

void TWHOTestForm::HandOverLevel() {
    TWorkloadSelForm& selector = *WorkloadSelector();
    selector.EnableButtons();
    const int suggestion = test_->GetSuggestedWorkload();
    const int target = test_->GetTargetHeartRate();
    // The next level must be harder than the last: after 100 W were locked, the selector starts at
    // 105 W.
    selector.SetRange(static_cast<unsigned>(lockedWorkload_) + kSmallStep, WHOTest::kMaxWorkload, false, kSmallStep,
                      kMediumStep, kLargeStep);
    if (suggestion >= 0) selector.SetValue(static_cast<unsigned>(suggestion));
    AddInfoLine(TextCtrl::Instance().GetText("WHOTestForm", "_AdjustWorkload"));
    AddInfoLine(SuggestionLine(suggestion));
    AddInfoLine(TargetLine(target));
}

bool TWHOTestForm::SaveTest() {
    if (!test_) return false;
    // Fills the fields common to stored tests. The returned samples are not needed, since the test
    // itself answers the level values, with levels counted from 1.
    FillStageRecord();
    record_.SetPower1(static_cast<float>(test_->GetLevelWorkload(1)));
    record_.SetPower2(static_cast<float>(test_->GetLevelWorkload(2)));
    record_.SetPower3(static_cast<float>(test_->GetLevelWorkload(3)));
    record_.SetRate1(test_->GetLevelHeartRate(1));
    record_.SetRate2(test_->GetLevelHeartRate(2));
    record_.SetRate3(test_->GetLevelHeartRate(3));
    // The store answers whether the row exists: a failed store offers no analysis of it.
    return StoreRecord([this] { return GetDataManager()->AddWHOTest(&record_, true); });
}
