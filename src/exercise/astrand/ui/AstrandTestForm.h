#pragma once
// The run window of the Astrand test: one AstrandTest per run, workloads in
// kpm/min with their watt equivalent beside them, the operator's confirmation
// of each increase the automatic control proposes, and the stored record.
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <vector>

#include "data/IxoTests.h"
#include "data/TestKindRecords.h"
#include "exercise/astrand/AstrandTest.h"
#include "exercise/frame/ui/BaseTestForm.h"

class TAutomaticWorkloadForm;

class TAstrandTestForm : public TBaseTestForm {
    Q_OBJECT
public:
    explicit TAstrandTestForm(WindowContext& context, CIxoTimer::Clock clock = {});
    ~TAstrandTestForm() override;

    // The start workload of an automatic run by the initial fitness level; 0 for an unknown level.
    static int LevelWorkload(int level);
    // " / " and the watt equivalent of a kpm/min label, written with the program's decimal separator.
    static std::string WattText(const std::string& kpmLabel);

    QLabel* AdjustedPowerLabel;
    QPushButton* ResetSpeedButton;

    const CIxoAstrand& Record() const { return record_; }
    int AcceptedHr() const { return acceptedHr_; }
    const std::vector<int32_t>& WorkloadInfo() const { return workloadInfo_; }
    TAutomaticWorkloadForm& AutomaticIncreaseDialog() const { return *automaticDialog_; }
    AstrandTest* CurrentTest() const override { return test_.get(); }

public Q_SLOTS:
    // Back to the start of the test, or to the lock of the workload, with the display rolled back.
    void ResetSpeedButtonClick();

protected:
    std::string GetTableName() override { return TestKindOf<CIxoAstrand>::table; }
    bool StartTest() override;
    bool StopTest() override;
    void OnTestTick() override;
    bool PrepareTest() override;
    bool OpenAnalysis() override;
    bool SaveTest() override;
    void UpdateCaption() override;
    void PollBike() override;
    int RunPreTestDialog() override;

private:
    void ConfirmAutomaticIncrease(int increase);
    void ActOnMessage(const TestParams::Message& message, unsigned second);
    void EndWith(const std::string& line, RunEnd end, int heartRate, unsigned second);
    std::unique_ptr<AstrandTest> MakeTest() const;
    int MaximumWorkload() const { return personData_.Female ? 900 : 1500; }
    void SetWorkloadChecked(unsigned workload);

    std::unique_ptr<TAutomaticWorkloadForm> automaticDialog_;
    std::unique_ptr<AstrandTest> test_;
    CIxoAstrand record_;
    std::vector<int32_t> workloadInfo_;
    int acceptedHr_ = 0;
    bool halfSecond_ = false;  // one workload-info entry per second of ticking
};
