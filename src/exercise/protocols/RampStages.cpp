/*
 * Copies the run's last three stages, oldest first, into the record. It reads GetStageWatts
 * because GetStagePower answers in the protocol's own unit.
 */
#include "exercise/protocols/RampStages.h"

#include "data/IxoTests.h"
#include "exercise/protocols/RampTest.h"

void FillStages(CIxoRamp& record, const RampTest& test) {
    record.SetPower1(test.GetStageWatts(1));
    record.SetPower2(test.GetStageWatts(2));
    record.SetPower3(test.GetStageWatts(3));
    record.SetRate1(static_cast<int>(test.GetStageHeartRate(1)));
    record.SetRate2(static_cast<int>(test.GetStageHeartRate(2)));
    record.SetRate3(static_cast<int>(test.GetStageHeartRate(3)));
}
