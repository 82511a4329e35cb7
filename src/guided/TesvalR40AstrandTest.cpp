/*
 * Follows an Astrand test from its seconds: locks the test workload, waits for a steady heart rate
 * and judges that rate against a target band. The base class's ProcessSample stores the sample
 * first and then calls StepSecond, so the means already include the current second. StepSecond
 * only queues message codes; HandleMessage turns them into text, rows and beeps afterwards. When
 * StepSecond returns true, GetFinalStatus judges the accepted rate, and SaveTest then stores the
 * locked workload, the workload record and that rate.
 */
#include "guided/TesvalR40AstrandTest.h"

#include <cstdlib>

#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/astrand/AstrandTest.h"
#include "exercise/frame/TestMessageCode.h"

TesvalR40AstrandTest::TesvalR40AstrandTest(int women, int age) : TesvalR40Test(women), age_(age) {}

int TesvalR40AstrandTest::GetPreviousMeanHeartRate() const {
    // With exactly 20 samples the window is indexes 0 to 14, while the current mean covers 5 to
    // 19, so the two overlap by ten samples.
    if (samples_.size() < static_cast<std::size_t>(kMeanSamples + 5)) return 0;
    return MeanEndingAt(samples_.size() - 5);
}

bool TesvalR40AstrandTest::StepSecond(int t, int w) {
    workloads_.push_back(w);
    // Queues the row of minute 3 itself and returns, so the full-minute line at the end does not
    // queue it a second time. Leaving here also keeps the comparison below from running before
    // workload_ holds the locked value.
    if (t == kLockSecond) {
        Queue(TestMessageCode::WorkloadLocked, 0);
        Queue(TestMessageCode::MinuteHeartRate, GetMeanHeartRate(t));
        workload_ = w;
        return false;
    }
    if (t > kLockSecond && w != workload_) Queue(TestMessageCode::WorkloadChangedAfterLock, 0);
    if (t >= kDuration && t % 5 == 0) {
        const int m1 = GetMeanHeartRate(t);
        const int m2 = GetPreviousMeanHeartRate();
        // 0 is no heart rate: two missing means are not a steady state.
        if (m1 == 0 || m2 == 0) {
            Queue(TestMessageCode::HeartRateMissing, 0);
            missingShown_ = true;
        } else if (std::abs(m2 - m1) <= kTolerance) {
            // A difference of exactly 4 still counts as steady: means of 136 and then 140 accept
            // 140, the newer one, while 135 and 140 let the test go on. Set before returning true,
            // because GetFinalStatus reads it straight after.
            acceptedHr_ = m1;
            return true;
        } else if (!notSteadyShown_ || missingShown_) {
            // After the reason for a missing heart rate, the window says again why the test goes on.
            notSteadyShown_ = true;
            missingShown_ = false;
            Queue(TestMessageCode::FirstSteadyCheckFailed, 0);
        }
    }
    // Reached at second 360 too when the steady check fails; a test that ends gets its row from
    // the result message instead.
    if (t % 60 == 0 && t != 0) Queue(TestMessageCode::MinuteHeartRate, GetMeanHeartRate(t));
    return false;
}

// The band of the test workload as the Astrand run test judges it, a workload
// off the grid included (below 300 the lowest row, above the top the highest,
// between the steps 120-170), so no test is judged against an undefined band.
TestParams::Message TesvalR40AstrandTest::GetFinalStatus() {
    int low = 0, high = 0;
    // Both limits belong to the band: a rate equal to low or high passes.
    AstrandTest::GetTargetHrBand(low, high, women_, workload_);
    if (acceptedHr_ < low) return {TestMessageCode::HeartRateBelowBand, acceptedHr_};
    if (acceptedHr_ > high) return {TestMessageCode::HeartRateAboveBand, acceptedHr_};
    return {TestMessageCode::TestPassed, acceptedHr_};
}

void TesvalR40AstrandTest::HandleMessage(const TestParams::Message& message, std::string& text,
                                         bool& newRow) {
    switch (message.Code) {
        case TestMessageCode::MinuteHeartRate: newRow = true; break;
        case TestMessageCode::WorkloadLocked:
            text = TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_WorkloadSelectionOver");
            break;
        case TestMessageCode::TestPassed:
            text = TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_TestSuccesfull");
            newRow = true;
            Beep();
            break;
        case TestMessageCode::HeartRateAboveBand:
            newRow = true;
            text = TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_TestFailedHrHi");
            failed_ = true;
            Beep();
            break;
        case TestMessageCode::HeartRateBelowBand:
            newRow = true;
            text = TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_TestFailedHrLo");
            failed_ = true;
            Beep();
            break;
        case TestMessageCode::WorkloadChangedAfterLock:
            // StepSecond queues this code for every second whose workload differs from the locked
            // one. Only the first shows the text and beeps; later ones leave the text as it is.
            if (workloadChangeShown_) break;
            text = TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_WorkloadFail");
            Beep();
            workloadChangeShown_ = true;
            break;
        case TestMessageCode::FirstSteadyCheckFailed:
            text = TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_HRNotSteady");
            break;
        case TestMessageCode::HeartRateMissing:
            text = TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_HeartRateMissing");
            break;
        default: break;
    }
}

TesvalR40Test::Saved TesvalR40AstrandTest::SaveTest(CIxoPerson& person, int maxHeartRate,
                                                    const std::string& supervisor,
                                                    const std::string& additionalInfo,
                                                    CIxoBDataManager& manager) const {
    CIxoAstrand record;
    FillRecord(record, person, maxHeartRate, supervisor, additionalInfo);
    record.SetWorkload(workload_);
    // Goes through WorkloadInfo so that the index is the second: when the first sample is at
    // second 1, one 0 is put in front.
    record.SetWorkloadInfo(WorkloadInfo(workloads_));
    record.SetAcceptedHr(acceptedHr_);
    const bool stored = manager.AddAstrandTest(&record, true);
    return SavedAs(TestKind::Astrand, stored, record);
}
