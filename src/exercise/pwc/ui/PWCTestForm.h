#pragma once
// The run window of the PWC test: the safety questionnaire and the settings
// before each run, one PWCTest per run, the PWC value of the run at its end
// and the stored record.
#include <functional>
#include <memory>
#include <string>

#include "data/IxoTests.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/pwc/PWCTest.h"

class TPWCSettingsForm;

class TPWCTestForm : public TBaseTestForm {
    Q_OBJECT
public:
    static constexpr int kTimePeriod = PWCTest::kStageSeconds;

    // Builds an engine: (port name, cadence reference, cooldown flag).
    using EngineFactory = std::function<std::unique_ptr<PWCTest>(const std::string&, int, bool)>;

    explicit TPWCTestForm(WindowContext& context, CIxoTimer::Clock clock = {});
    ~TPWCTestForm() override;

    void SetEngineFactory(EngineFactory factory) { makeEngine_ = std::move(factory); }

    const CIxoPWC& Record() const { return record_; }
    PWCTest* Engine() const { return engine_.get(); }
    PWCTest* CurrentTest() const override { return engine_.get(); }
    // Null before the first run's preparation.
    TPWCSettingsForm* SettingsDialog() const { return settingsForm_.get(); }
    int HRLimit() const { return hrLimit_; }
    float PwcResult() const { return pwcResult_; }
    float PwcResultKg() const { return pwcResultKg_; }

protected:
    std::string GetTableName() override { return TestKindOf<CIxoPWC>::table; }
    bool StartTest() override;
    bool StopTest() override;
    void OnTestTick() override;
    bool PrepareTest() override;
    bool OpenAnalysis() override;
    bool SaveTest() override;
    void UpdateCaption() override;
    void PollBike() override;

private:
    std::unique_ptr<PWCTest> MakeEngine() const;
    void ActOnMessage(const TestParams::Message& message, unsigned second);
    void End(const std::string& line, RunEnd end);
    void TakePwcValue();

    EngineFactory makeEngine_;
    // Declared before the engine: the engine goes first.
    std::unique_ptr<TPWCSettingsForm> settingsForm_;
    std::unique_ptr<PWCTest> engine_;
    CIxoPWC record_;
    int increaseWatt_ = 0;
    int startWatt_ = 0;
    int hrLimit_ = 0;
    int timePeriod_ = 0;
    float pwcResult_ = 0;
    float pwcResultKg_ = 0;
    // The run has ended: later ticks of it are ignored until the next preparation.
    bool runEnded_ = false;
};
