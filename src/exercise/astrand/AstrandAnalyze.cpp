#include "exercise/astrand/AstrandAnalyze.h"

#include "base/FormatSettings.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AstrandCalc.h"

AstrandAnalyze::AstrandAnalyze(const CIxoAstrand* test, CIxoBDataManager& data, const std::string& dataFolder)
    : StoredTestAnalyze(*test, TestKindOf<CIxoAstrand>::table, data),
      test_(test),
      sex_(SexOf(*test)),
      dataFolder_(dataFolder),
      data_(data) {
    WorkloadInfo = test->WorkloadInfo;
    Age = AgeAtTest(*test);
    if (test->Recorded == 1) ComputeTestTime();
    RunClassified();
}

void AstrandAnalyze::Calculate() {
    AstrandCalc calc([this](int& maxHeartRate, int& age,
                            double& factor) { return data_.GetHrFactor(maxHeartRate, age, factor); },
                     dataFolder_);
    calc.SetPerson(Age, sex_, test_->MaxHeartRate);
    calc.SetTestValues(test_->Workload, test_->AcceptedHr);
    const std::optional<double> vo2 = calc.CalculateVO2max();
    VO2lmin = vo2.value_or(0);
    Factor = calc.GetFactor();
    // Without a body weight there is no per-kilogram value: it stays 0, which
    // the window shows as a dash, and the class that of 0.
    VO2mlkgmin = test_->PersonWeight > 0 ? VO2lmin * 1000 / test_->PersonWeight : 0;
    if (test_->AcceptedHr <= 0)
        NoValueReason = ResultGap::NoAcceptedHeartRate;
    else if (!vo2)
        NoValueReason = ResultGap::HrFactorUnread;
    else if (VO2lmin <= 0)
        NoValueReason = ResultGap::OutsideNomogram;
    else if (test_->PersonWeight <= 0)
        NoValueReason = ResultGap::NoBodyWeight;
    Classify(Age, sex_, VO2mlkgmin);
}

void AstrandAnalyze::ApplyValidityRule() {
    const int maxWorkload = IsMan() ? kMenMaxWorkload : kWomenMaxWorkload;
    if (test_->Workload > maxWorkload) ClassNumber = OverMaxClass;
}

std::string AstrandAnalyze::VO2lminText() const { return analyze_frame::FixedOrDash(VO2lmin); }

std::string AstrandAnalyze::VO2mlkgminText() const { return analyze_frame::FixedOrDash(VO2mlkgmin); }

// A factor of 0 (a damaged table) is shown as it is: its own box said why.
std::string AstrandAnalyze::FactorText() const {
    return Factor ? Format::Fixed(*Factor, 2) : std::string(analyze_frame::kNoValue);
}

int AstrandAnalyze::TestSeconds() const {
    // A guided test on a mechanical ergometer types one heart rate a minute:
    // its samples end at the last whole minute, while its workload record,
    // one entry a second, runs to the end of the test.
    const int newest = Data.empty() ? -1 : Data.front().Second;
    if (static_cast<int>(WorkloadInfo.size()) > newest + 1) return static_cast<int>(WorkloadInfo.size());
    // The samples are newest first; the newest is the one written at the stop.
    return Data.size() < 2 ? 0 : Data[1].Second + 1;
}

void AstrandAnalyze::ComputeTestTime() {
    const int t = TestSeconds();
    TestTime = static_cast<float>(t / 60 + (t % 60) * 0.01);
}
