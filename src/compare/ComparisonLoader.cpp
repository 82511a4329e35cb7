#include "compare/ComparisonLoader.h"

#include <cmath>
#include <list>
#include <memory>

#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/frame/AstrandCalc.h"
#include "exercise/frame/PWCCalc.h"
#include "exercise/frame/WHOCalc.h"
#include "exercise/frame/YMCACalc.h"

bool CannotCalculate(CompareTestType type, double value, IncrementalLeaveOut rule) {
    switch (type) {
        case CompareTestType::WHO: return std::trunc(value) == -1;
        case CompareTestType::Incremental:
            return rule == IncrementalLeaveOut::Truncated ? std::trunc(value) == -1 : value == -1.0;
        default: return value == -1.0;
    }
}

TestKind ComparedKind(CompareTestType type) {
    switch (type) {
        case CompareTestType::Astrand: return TestKind::Astrand;
        case CompareTestType::WHO: return TestKind::WHO;
        case CompareTestType::YMCA: return TestKind::YMCA;
        case CompareTestType::PWC: return TestKind::PWC;
        case CompareTestType::Incremental: return TestKind::Incremental;
    }
    return TestKind::Astrand;
}

bool IsCompareTestType(int code) { return code >= 1 && code <= 5; }

namespace {

// The cached list and the sample loader of a compared record type.
template <class R, std::list<R>& (CIxoBDataManager::*List)(CIxoPerson*), bool (CIxoBDataManager::*Load)(R&)>
struct CachedKind {
    using Record = R;
    static std::list<R>& Tests(CIxoBDataManager& data, CIxoPerson& person) { return (data.*List)(&person); }
    static void LoadSamples(CIxoBDataManager& data, R& test) { (data.*Load)(test); }
};
using AstrandKind =
    CachedKind<CIxoAstrand, &CIxoBDataManager::GetAstrandTests, &CIxoBDataManager::LoadAstrandTestData>;
using WhoKind = CachedKind<CIxoWHO, &CIxoBDataManager::GetWHOTests, &CIxoBDataManager::LoadWHOTestData>;
using YmcaKind = CachedKind<CIxoYMCA, &CIxoBDataManager::GetYMCATests, &CIxoBDataManager::LoadYMCATestData>;
using PwcKind = CachedKind<CIxoPWC, &CIxoBDataManager::GetPWCTests, &CIxoBDataManager::LoadPWCTestData>;
using RampKind = CachedKind<CIxoRamp, &CIxoBDataManager::GetRampTests, &CIxoBDataManager::LoadRampTestData>;

template <class F>
void WithCompareKind(CompareTestType type, F&& f) {
    switch (type) {
        case CompareTestType::Astrand: f(AstrandKind{}); return;
        case CompareTestType::WHO: f(WhoKind{}); return;
        case CompareTestType::YMCA: f(YmcaKind{}); return;
        case CompareTestType::PWC: f(PwcKind{}); return;
        case CompareTestType::Incremental: f(RampKind{}); return;
    }
}

struct ResultPair {
    double absolute = 0;
    double relative = 0;
};

// One set of calculators per load; every test sets all inputs of its own anew.
class Calculators {
public:
    Calculators(CIxoBDataManager& data, CompareTestType type, const std::string& dataFolder) {
        // Only an Åstrand comparison needs the nomogram, and only it reports a missing file.
        if (type == CompareTestType::Astrand)
            astrand_ = std::make_unique<AstrandCalc>(
                [&data](int& maxHeartRate, int& age, double& factor) {
                    return data.GetHrFactor(maxHeartRate, age, factor);
                },
                dataFolder);
    }

    double Calculate(const CIxoAstrand& t, int age, const std::string& sex) {
        astrand_->SetPerson(age, sex, t.MaxHeartRate);
        astrand_->SetTestValues(t.Workload, t.AcceptedHr);
        return astrand_->CalculateVO2max();
    }
    double Calculate(const CIxoWHO& t, int age, const std::string&) { return ThreeLevels(who_, t, t, age); }
    double Calculate(const CIxoRamp& t, int age, const std::string&) { return ThreeLevels(ramp_, t, t, age); }
    double Calculate(const CIxoYMCA& t, int age, const std::string& sex) {
        ymca_.SetPerson(age, sex, t.MaxHeartRate);
        ymca_.SetStages(t.Rate1, t.Rate2, t.Rate3, t.Workload2, t.Workload3, t.Passed3);
        return ymca_.Calculate();
    }
    double Calculate(const CIxoPWC& t, int, const std::string&) {
        pwc_.SetInputs(t.TimePeriod, t.HRLimit, t.StartWatt, t.IncreaseWatt, t.Created, t.Data);
        return pwc_.Calculate();
    }

private:
    static double ThreeLevels(WHOCalc& calc, const CIxoBaseTest& t, const CIxoThreeStages& s, int age) {
        calc.SetPerson(age, t.MaxHeartRate, static_cast<float>(t.PersonWeight));
        calc.SetLevels(s.Rate1, s.Rate2, s.Rate3, static_cast<int>(s.Power1), static_cast<int>(s.Power2),
                       static_cast<int>(s.Power3));
        return calc.Calculate();
    }

    std::unique_ptr<AstrandCalc> astrand_;
    WHOCalc who_;
    YMCACalc ymca_;
    PWCCalc pwc_;
    WHOCalc ramp_;
};

ResultPair PairOf(CompareTestType type, double value, double weight) {
    switch (type) {
        case CompareTestType::Astrand:
        case CompareTestType::YMCA: return {value, value * 1000 / weight};
        case CompareTestType::PWC: return {value, value / weight};
        case CompareTestType::WHO:
        case CompareTestType::Incremental: return {value * weight * 0.001, value};
    }
    return {};
}

class Loader {
public:
    Loader(ComparisonModel& model, CIxoBDataManager& data, IncrementalLeaveOut rule, const std::string& dataFolder)
        : model_(model), data_(data), rule_(rule), calculators_(data, model.Type(), dataFolder) {}

    template <class Kind>
    void AddTest(typename Kind::Record& test, const CIxoPerson& person) {
        const CompareTestType type = model_.Type();
        // The PWC value is computed from the samples, whatever the recorded flag says.
        if (test.Data.empty() && (test.Recorded == 1 || type == CompareTestType::PWC))
            Kind::LoadSamples(data_, test);
        const int age = DateTime::AgeInYears(person.DateOfBirth, test.Created);
        const double value = calculators_.Calculate(test, age, person.Sex);
        if (CannotCalculate(type, value, rule_)) return;
        const ResultPair pair = PairOf(type, value, test.PersonWeight);
        int workload = 0;
        if constexpr (std::is_same_v<typename Kind::Record, CIxoAstrand>) workload = test.Workload;
        model_.AddRow({person.FirstName + " " + person.LastName, test.Created, pair.absolute, pair.relative,
                       person.Sex, age, workload});
    }

    template <class Kind>
    void AddTestsOf(CIxoPerson& person) {
        for (auto& test : Kind::Tests(data_, person)) AddTest<Kind>(test, person);
    }

private:
    ComparisonModel& model_;
    CIxoBDataManager& data_;
    IncrementalLeaveOut rule_;
    Calculators calculators_;
};

}  // namespace

bool LoadPersonComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoPerson& person,
                          const std::string& dataFolder) {
    Loader loader(model, data, IncrementalLeaveOut::Truncated, dataFolder);
    WithCompareKind(model.Type(), [&](auto kind) { loader.AddTestsOf<decltype(kind)>(person); });
    return model.RowCount() > 0;
}

bool LoadGroupComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoGroup& group,
                         const std::string& dataFolder) {
    Loader loader(model, data, IncrementalLeaveOut::Exact, dataFolder);
    WithCompareKind(model.Type(), [&](auto kind) {
        for (CIxoPerson& member : group.Members) loader.AddTestsOf<decltype(kind)>(member);
    });
    return model.RowCount() > 0;
}

bool LoadContainerComparison(ComparisonModel& model, CIxoBDataManager& data,
                             const std::vector<ComparedTestIds>& entries, const std::string& dataFolder) {
    Loader loader(model, data, IncrementalLeaveOut::Exact, dataFolder);
    const TestKind compared = ComparedKind(model.Type());
    WithCompareKind(model.Type(), [&](auto kind) {
        using Kind = decltype(kind);
        for (const ComparedTestIds& entry : entries) {
            if (entry.kind != compared) continue;
            CIxoBaseTest* test = data.FindTest(entry.kind, entry.personId, entry.testId);
            if (!test || !test->Person) continue;
            loader.AddTest<Kind>(static_cast<typename Kind::Record&>(*test), *test->Person);
        }
    });
    return model.RowCount() > 0;
}
