#pragma once
// The run window of the YMCA test: three three-minute stages whose workloads
// (kpm/min) the test chooses itself; the workload selector stays hidden.
#include "data/IxoTests.h"
#include "exercise/who_ymca/YMCATest.h"
#include "exercise/who_ymca/ui/StageTestForm.h"

class TYmcaTestForm : public TStageTestForm<YMCATest, CIxoYMCA> {
public:
    static constexpr int kStage3End = YMCATest::kStage3End;
    // Watts to kpm/min as the window shows them.
    static constexpr int kKpmPerWatt = 6;

    explicit TYmcaTestForm(WindowContext& context, CIxoTimer::Clock clock = {});

protected:
    std::unique_ptr<YMCATest> MakeTest() const override;
    std::string Text(KindText key) const override;
    bool PrepareTest() override;
    bool StartTest() override;
    void OnTestTick() override;
    bool SaveTest() override;
};
