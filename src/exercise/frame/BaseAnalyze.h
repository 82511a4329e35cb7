#pragma once
// What every analysis calculator hands its analysis window. A calculator does
// all its computing in its constructor; the window reads these members and
// edits Tags itself.
#include <cstdint>
#include <string>
#include <vector>

#include "data/TestParams.h"
#include "data/TestSignal.h"
#include "data/TestTag.h"
#include "exercise/frame/ResultGap.h"

class BaseAnalyze {
public:
    BaseAnalyze(const BaseAnalyze&) = delete;
    BaseAnalyze& operator=(const BaseAnalyze&) = delete;
    virtual ~BaseAnalyze() = default;

    double VO2lmin = 0;     // l/min; 0 when invalid or out of the table
    double VO2mlkgmin = 0;  // ml/kg/min; 0 when invalid or out of the table
    std::string ClassText;  // UTF-8: the translated name of ClassNumber
    int ClassNumber = 0;    // fitness class; the windows colour it with ClassColors
    // The norm row of the person's age is a stand-in for an unpublished one
    // (TTestClassification::HasPublishedRow); a class 1..7 then says so (NormNote).
    bool NormRowIsStandIn = false;
    // Why a value is missing (shown as "–"); None when every value was computed.
    ResultGap NoValueReason = ResultGap::None;
    std::vector<TestParams::TestData> Data;  // the stored test's samples, in its order
    std::vector<int32_t> WorkloadInfo;
    std::vector<int32_t> BorgScale;
    std::vector<TestTag> Tags;
    std::vector<TestSignal> Signals;

    virtual void Calculate() = 0;
    // Appends the stored tags of the test; false when the query failed.
    virtual bool LoadTags() = 0;

protected:
    BaseAnalyze() = default;
};
