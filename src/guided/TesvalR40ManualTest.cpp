/*
 * Records a test that has no course of its own. ProcessSample in the base class stores each sample
 * and then calls StepSecond, which adds the workload, so the two lists keep the same length and
 * order. StepSecond never returns true, so no result is asked for, and SaveTest writes what has
 * been gathered.
 */
#include "guided/TesvalR40ManualTest.h"

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/TestMessageCode.h"

TesvalR40ManualTest::TesvalR40ManualTest(int women) : TesvalR40Test(women) {}

bool TesvalR40ManualTest::StepSecond(int t, int w) {
    workloads_.push_back(w);
    // Second 0 also divides by 60 but completes no minute, so it is shut out.
    if (t % 60 == 0 && t != 0) Queue(TestMessageCode::MinuteHeartRate, GetMeanHeartRate(t));
    return false;
}

void TesvalR40ManualTest::HandleMessage(const TestParams::Message& message, std::string&, bool& newRow) {
    if (message.Code == TestMessageCode::MinuteHeartRate) newRow = true;
}

TesvalR40Test::Saved TesvalR40ManualTest::SaveTest(CIxoPerson& person, int maxHeartRate,
                                                   const std::string& supervisor,
                                                   const std::string& additionalInfo, float kcal,
                                                   CIxoBDataManager& manager) const {
    CIxoManual record;
    FillRecord(record, person, maxHeartRate, supervisor, additionalInfo);
    // One workload per stored sample, in their order: the manual analysis pairs them by position.
    record.SetWorkloadInfo(workloads_);
    // The cast drops the fraction: 12.9 kcal is stored as 12.
    record.SetKCal(static_cast<int>(kcal));
    record.SetDistance(0);
    record.SetMode(0);
    const bool stored = manager.AddManualTest(&record, true);
    return SavedAs(TestKind::Manual, stored, record);
}
