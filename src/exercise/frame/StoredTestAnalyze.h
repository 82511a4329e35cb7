#pragma once
// An analysis calculator over the analysis window's own copy of a stored test.
// The test's tags and signals are those stored under its Created time and its
// kind's table. The derived constructor sets up what its Calculate needs and
// then runs one of the two sequences below.
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/BaseAnalyze.h"

class StoredTestAnalyze : public BaseAnalyze {
public:
    bool LoadTags() override;
    // Replaces Signals by the test's stored signals; false when the query failed.
    bool LoadSignals();

protected:
    // Copies the samples and Borg ratings of `record`, which the derived
    // class keeps; `data` must outlive the calculator.
    StoredTestAnalyze(const CIxoBaseTest& record, std::string tableName, CIxoBDataManager& data);

    // Whole years of the person's age on the day of the test.
    static int AgeAtTest(const CIxoBaseTest& record);
    static std::string SexOf(const CIxoBaseTest& record);

    // Calculate, the validity rule (which may change the class), the class
    // text of ClassNumber, tags and signals.
    void RunClassified();
    // Calculate, tags and signals.
    void RunUnclassified();
    virtual void ApplyValidityRule() {}

    // Calculate's classification: ClassNumber of `vo2mlkgmin` for the person,
    // and ClassText its number.
    void Classify(int age, const std::string& sex, double vo2mlkgmin);

private:
    const double created_;
    const std::string tableName_;
    CIxoBDataManager& data_;
};
