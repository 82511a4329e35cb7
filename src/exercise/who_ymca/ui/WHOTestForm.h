#pragma once
// The run window of the WHO test: three four-minute levels in W, the
// operator's workload taken in each level's first 30 s, the suggested
// workload and target heart-rate band at each level start.
#include "data/IxoTests.h"
#include "exercise/who_ymca/WHOTest.h"
#include "exercise/who_ymca/ui/StageTestForm.h"

class TWHOTestForm : public TStageTestForm<WHOTest, CIxoWHO> {
public:
    explicit TWHOTestForm(WindowContext& context, CIxoTimer::Clock clock = {});

    // "<suggestion text>(s-10)-(s+10)W" and "<target text>(t-10)-t".
    static std::string SuggestionLine(int suggestion);
    static std::string TargetLine(int targetHr);

protected:
    std::unique_ptr<WHOTest> MakeTest() const override;
    std::string Text(KindText key) const override;
    bool PrepareTest() override;
    bool StartTest() override;
    void OnTestTick() override;
    bool SaveTest() override;

private:
    void HandOverLevel();

    int lockedWorkload_ = 0;
};
