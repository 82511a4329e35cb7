#pragma once
// Results of a stored Åstrand test: VO2max from the nomogram with its age and
// maximal-heart-rate factor, classified by the norm tables.
#include <optional>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/StoredTestAnalyze.h"

class AstrandAnalyze : public StoredTestAnalyze {
public:
    // Given to a test whose workload lies above the maximum of the person's sex.
    static constexpr int OverMaxClass = 8;
    static constexpr int kMenMaxWorkload = 1500;   // kpm/min
    static constexpr int kWomenMaxWorkload = 900;  // kpm/min

    // `test` is the analysis window's own copy and must outlive the calculator;
    // dataFolder holds the nomogram files (by default the program folder).
    explicit AstrandAnalyze(const CIxoAstrand* test, CIxoBDataManager& data = *GetDataManager(),
                            const std::string& dataFolder = {});

    int Age = 0;         // at the test
    float TestTime = 0;  // minutes.seconds (6 min 30 s is 6.30); 0 for a hand-entered test
    std::optional<double> Factor;  // the nomogram's correction factor; none when it could not be read

    void Calculate() override;
    void ComputeTestTime();
    // Whole seconds of a recorded test: the second of its newest sample, counted
    // from 1; 0 with fewer than two samples. A per-second workload record that
    // runs past the newest sample (a guided test's, whose samples are a
    // minute apart) gives its own length.
    int TestSeconds() const;
    bool IsMan() const { return sex_ == "M"; }
    // The uptakes to two decimals, or a dash for a value the test has not
    // (NoValueReason says why); the window and the report show these.
    std::string VO2lminText() const;
    std::string VO2mlkgminText() const;
    std::string FactorText() const;

private:
    void ApplyValidityRule() override;

    const CIxoAstrand* test_;
    const std::string sex_;
    const std::string dataFolder_;
    CIxoBDataManager& data_;
};
