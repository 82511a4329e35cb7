#pragma once
// The run window of the incremental test: one RampTest per run on the window's
// own copy of the chosen protocol, the planned workload on the chart, the
// engine's messages as instructions, a heart-rate table and a blinking alarm,
// and the stored record.
#include <memory>

#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/protocols/RampTest.h"

class TRampTestForm : public TBaseTestForm {
    Q_OBJECT
public:
    static constexpr int kWorkloadAxisMaximum = 800;
    // The planned workload is drawn up to the first point of this workload or more ...
    static constexpr unsigned kPlannedWorkloadEnd = 600;
    // ... or this many step points, for a protocol whose steps do not rise.
    static constexpr int kPlannedStepPoints = 3600;

    TRampTestForm(WindowContext& context, const CIxoRampProtocol& protocol, CIxoTimer::Clock clock = {});
    ~TRampTestForm() override;

    const CIxoRamp& Record() const { return record_; }
    RampTest* CurrentTest() const override { return test_.get(); }
    int ElapsedSeconds() const { return elapsedSeconds_; }
    // The heart-rate label shows the alarm look (red background).
    bool HeartRateAlarmShown() const { return alarmShown_; }

protected:
    std::string GetTableName() override { return TestKindOf<CIxoRamp>::table; }
    bool StartTest() override;
    bool StopTest() override;
    void OnTestTick() override;
    bool PrepareTest() override;
    bool OpenAnalysis() override;
    bool SaveTest() override;
    void UpdateCaption() override;
    void PollBike() override;
    // The protocol, not the setting, gives an incremental run its cool-down: Stop starts it.
    bool RunHasCooldown() const override { return protocol_.Cooldown; }
    bool OffersCooldownChoice() const override { return false; }

private:
    std::unique_ptr<RampTest> MakeTest() const;
    void DrawPlannedWorkload();
    void ActOnMessage(const TestParams::Message& message, unsigned second);
    void SetHeartRateLook(bool alarm);
    CIxoRampProtocol* CachedProtocol() const;

    // The run keeps its own copy: the cached list may change while the window is open.
    const CIxoRampProtocol protocol_;
    std::unique_ptr<RampTest> test_;
    CIxoRamp record_;
    int elapsedSeconds_ = 0;
    bool alarmShown_ = false;
};

// The window factory's entry: runs the window modally on context.protocol for context.person.
int RunIncrementalTestWindow(WindowContext& context);
