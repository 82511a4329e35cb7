/*
 * Follows a YMCA test of up to three stages from its seconds. At the end of each stage StepSecond
 * takes the mean heart rate, and the rates of the first two choose the workload to come through
 * the tables in YMCATest. A high first rate sets a flag that ends the test after stage 2. Messages
 * queued on the way reach HandleMessage through the base class's ProcessSample, and SaveTest
 * stores the stage rates and chosen workloads.
 */
#include "guided/TesvalR40YmcaTest.h"

#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/TestMessageCode.h"
#include "exercise/who_ymca/YMCATest.h"

TesvalR40YmcaTest::TesvalR40YmcaTest(int women) : TesvalR40Test(women) {}

// Gives the workload of the stage that starts at `second`, from the rate in stageHr_. Second 180
// falls into the ten-second margin and gets the second stage's workload; second 360 lies past it
// and gets the third's, which also depends on workload2_.
int TesvalR40YmcaTest::GetNextWorkload(int second) const {
    const bool woman = women_ != 0;
    const auto heartRate = static_cast<std::uint32_t>(stageHr_);
    if (second < kStageSeconds) return woman ? 150 : 300;
    if (second < kStageSeconds + 10) return static_cast<int>(YMCATest::SecondStageWorkload(woman, heartRate));
    return static_cast<int>(
        YMCATest::ThirdStageWorkload(woman, static_cast<std::uint32_t>(workload2_), heartRate));
}

int TesvalR40YmcaTest::StageHeartRate(int stage) const {
    return stage == 1 ? hr1_ : stage == 2 ? hr2_ : stage == 3 ? hr3_ : 0;
}

// Only stages 2 and 3 have a workload chosen from a heart rate; any other number gives 0.
int TesvalR40YmcaTest::StageWorkload(int stage) const {
    return stage == 2 ? workload2_ : stage == 3 ? workload3_ : 0;
}

bool TesvalR40YmcaTest::StepSecond(int t, int) {
    // A stage without a heart rate keeps 0, and no workload is chosen from it,
    // as when the stream misses the stage's second.
    if (t == kStageSeconds) {
        // stageHr_ has to be set before GetNextWorkload, which reads it rather than taking the
        // rate as an argument.
        stageHr_ = hr1_ = TakeStageHeartRate(t);
        if (stageHr_ > kEarlyFinishAbove) {
            Queue(TestMessageCode::FinishAfterStage2, 0);
            endAfterStage2_ = true;
        }
        if (stageHr_ > 0) workload2_ = GetNextWorkload(t);
    } else if (t == 2 * kStageSeconds) {
        stageHr_ = hr2_ = TakeStageHeartRate(t);
        // Ends before a third workload is chosen; stageHr_ already holds the second stage's rate,
        // which becomes the value of the result message.
        if (endAfterStage2_) return true;
        if (stageHr_ > 0) workload3_ = GetNextWorkload(t);
    } else if (t == 3 * kStageSeconds) {
        stageHr_ = hr3_ = TakeStageHeartRate(t);
        return true;
    }
    // The ends of stages 1 and 2 come through here as well and get their minute row. When the test
    // ends, the return above skips this, and TestPassed asks for the row.
    if (t % 60 == 0 && t != 0) Queue(TestMessageCode::MinuteHeartRate, GetMeanHeartRate(t));
    return false;
}

// Returns 0 for a missing rate and queues the reason, so the caller can store the value as it is
// and only has to test it before choosing a workload.
int TesvalR40YmcaTest::TakeStageHeartRate(int second) {
    const int heartRate = GetMeanHeartRate(second);
    if (heartRate == 0) Queue(TestMessageCode::HeartRateMissing, 0);
    return heartRate;
}

// Carries the rate of the last stage taken: the second's after an early end, otherwise the
// third's.
TestParams::Message TesvalR40YmcaTest::GetFinalStatus() { return {TestMessageCode::TestPassed, stageHr_}; }

void TesvalR40YmcaTest::HandleMessage(const TestParams::Message& message, std::string& text, bool& newRow) {
    switch (message.Code) {
        case TestMessageCode::MinuteHeartRate: newRow = true; break;
        case TestMessageCode::FinishAfterStage2:
            newRow = true;
            text = TextCtrl::Instance().GetText("TesvalR40YmcaTest", "_FinishAfter2nd");
            Beep();
            break;
        case TestMessageCode::TestPassed:
            newRow = true;
            text = TextCtrl::Instance().GetText("TesvalR40YmcaTest", "_TestSuccesfull");
            Beep();
            break;
        case TestMessageCode::HeartRateMissing:
            text = TextCtrl::Instance().GetText("TesvalR40YmcaTest", "_HeartRateMissing");
            break;
        default: break;
    }
}

TesvalR40Test::Saved TesvalR40YmcaTest::SaveTest(CIxoPerson& person, int maxHeartRate,
                                                 const std::string& supervisor,
                                                 const std::string& additionalInfo,
                                                 CIxoBDataManager& manager) const {
    CIxoYMCA record;
    FillRecord(record, person, maxHeartRate, supervisor, additionalInfo);
    // The third stage counts as passed when its heart rate was taken at 540 s.
    record.SetPassed3(!samples_.empty() && samples_.back().Second > 3 * kStageSeconds - 2);
    record.SetWorkload2(static_cast<float>(workload2_));
    record.SetWorkload3(static_cast<float>(workload3_));
    record.SetRate1(hr1_);
    record.SetRate2(hr2_);
    record.SetRate3(hr3_);
    const bool stored = manager.AddYMCATest(&record, true);
    return SavedAs(TestKind::YMCA, stored, record);
}
