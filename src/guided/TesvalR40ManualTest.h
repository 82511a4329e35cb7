#pragma once
// A free test the R40E ergometer runs by itself: the user sets the workload on
// the ergometer, every second is recorded and every full minute marked. The
// interpreter never ends it; the window does when the frames stop.
#include "guided/TesvalR40Test.h"

class TesvalR40ManualTest : public TesvalR40Test {
public:
    explicit TesvalR40ManualTest(int women);

    // Stores the test as a manual test in W (mode 0) with the energy of the
    // last frame in whole kcal, through `manager`, samples newest first and
    // the workload of each sample, oldest first.
    Saved SaveTest(CIxoPerson& person, int maxHeartRate, const std::string& supervisor,
                   const std::string& additionalInfo, float kcal, CIxoBDataManager& manager) const;

protected:
    // Workloads in W.
    bool StepSecond(int second, int workload) override;
    TestParams::Message GetFinalStatus() override { return {}; }
    void HandleMessage(const TestParams::Message& message, std::string& text, bool& newRow) override;

private:
    std::vector<std::int32_t> workloads_;  // one per processed second
};
