#include "compare/ComparisonLoader.h"

#include <list>
#include <memory>
#include <optional>
#include <type_traits>

#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "data/ReadTransaction.h"
#include "exercise/frame/AstrandCalc.h"
#include "exercise/frame/IncrementalResult.h"
#include "exercise/frame/PWCCalc.h"
#include "exercise/frame/WhoResult.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/YmcaResult.h"
#include "exercise/protocols/RampAnalysisPages.h"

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

bool IsCompareTestType(int code) {
    // Every type named, so a type added to the enum stops the build here until it is.
    switch (static_cast<CompareTestType>(code)) {
        case CompareTestType::Astrand:
        case CompareTestType::WHO:
        case CompareTestType::YMCA:
        case CompareTestType::PWC:
        case CompareTestType::Incremental: return true;
    }
    return false;
}

namespace {

// The test list and the sample loader of a compared record type. The rows are
// copies, so a list read for a comparison is dropped as soon as its rows are
// made: a group's lists kept in the data manager's cache would stay in memory
// long after the comparison closed.
template <class R, bool (CIxoBDataManager::*Load)(R&)>
struct ComparedRecords {
    using Record = R;
    static std::list<R>& Tests(CIxoBDataManager& data, CIxoPerson& person, TestCache<R>& scratch) {
        return data.TestsWithoutCaching(&person, scratch);
    }
    static void LoadSamples(CIxoBDataManager& data, R& test) { (data.*Load)(test); }
};
using AstrandKind = ComparedRecords<CIxoAstrand, &CIxoBDataManager::LoadAstrandTestData>;
using WhoKind = ComparedRecords<CIxoWHO, &CIxoBDataManager::LoadWHOTestData>;
using YmcaKind = ComparedRecords<CIxoYMCA, &CIxoBDataManager::LoadYMCATestData>;
using PwcKind = ComparedRecords<CIxoPWC, &CIxoBDataManager::LoadPWCTestData>;
using RampKind = ComparedRecords<CIxoRamp, &CIxoBDataManager::LoadRampTestData>;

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

// A test's value, or why it has none in the words of its analysis.
struct Calculated {
    std::optional<double> value;
    std::string whyNot;
    bool classified = true;  // false where the analysis gives the value no class
};

Calculated Missing(ResultGap gap) { return {std::nullopt, ResultGapText(gap)}; }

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

    // Each: the value a row takes, or why the test has none.
    Calculated Calculate(const CIxoAstrand& t, int age, const std::string& sex) {
        // Without a heart rate the nomogram would read a value for 0 bpm.
        if (t.AcceptedHr <= 0) return Missing(ResultGap::NoAcceptedHeartRate);
        // A workload beyond the nomogram gives 0 and keeps its row as an overload.
        astrand_->SetPerson(age, sex, t.MaxHeartRate);
        astrand_->SetTestValues(t.Workload, t.AcceptedHr);
        if (const std::optional<double> value = astrand_->CalculateVO2max()) return {value, {}};
        return Missing(ResultGap::HrFactorUnread);
    }
    Calculated Calculate(const CIxoWHO& t, int age, const std::string&) {
        const WhoResult result = CalculateWhoResult(t, age);
        if (result.vo2mlkgmin) return {result.vo2mlkgmin, {}};
        return Missing(result.gap);
    }
    Calculated Calculate(const CIxoRamp& t, int age, const std::string&) {
        const IncrementalResult result = CalculateIncrementalResult(t, age);
        if (result.vo2mlkgmin) return {result.vo2mlkgmin, {}, HasClassifiableStages(result)};
        if (result.gap != IncrementalGap::None)
            return {std::nullopt, ramp_pages::NoWmaxReason(result.gap, result.lacking, t.Recorded != 0)};
        return Missing(t.PersonWeight <= 0 ? ResultGap::NoBodyWeight : ResultGap::NoUptake);
    }
    Calculated Calculate(const CIxoYMCA& t, int age, const std::string& sex) {
        const YmcaResult result = CalculateYmcaResult(t, age, sex);
        if (result.vo2lmin) return {result.vo2lmin, {}};
        return Missing(result.gap);
    }
    Calculated Calculate(const CIxoPWC& t, int, const std::string&) {
        pwc_.SetInputs(t.TimePeriod, t.HRLimit, t.StartWatt, t.IncreaseWatt, t.Created, t.Data);
        if (const std::optional<double> value = pwc_.Calculate()) return {value, {}};
        return Missing(pwc_.Gap());
    }

private:
    std::unique_ptr<AstrandCalc> astrand_;
    PWCCalc pwc_;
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
    Loader(ComparisonModel& model, CIxoBDataManager& data, const std::string& dataFolder)
        : model_(model),
          data_(data),
          viewRead_(data.GetDatabase()),
          reading_(data.GetDatabase()),
          calculators_(data, model.Type(), dataFolder) {}

    template <class Kind>
    void AddTest(typename Kind::Record& test, const CIxoPerson& person) {
        using Record = typename Kind::Record;
        const CompareTestType type = model_.Type();
        const int age = DateTime::AgeInYears(person.DateOfBirth, test.Created);
        Calculated calculated;
        if constexpr (std::is_same_v<Record, CIxoPWC>) {
            // Only the PWC value comes from the samples, whatever the recorded flag
            // says. They are read for this row alone: a group's samples kept on the
            // cached records would stay in memory long after the comparison closed.
            if (test.Data.empty()) {
                Record withSamples = test;
                Kind::LoadSamples(data_, withSamples);
                calculated = calculators_.Calculate(withSamples, age, person.Sex);
            } else {
                calculated = calculators_.Calculate(test, age, person.Sex);
            }
        } else {
            calculated = calculators_.Calculate(test, age, person.Sex);
        }
        if (!calculated.value) {
            model_.LeaveOut(calculated.whyNot);
            return;
        }
        const ResultPair pair = PairOf(type, *calculated.value, test.PersonWeight);
        int workload = 0;
        if constexpr (std::is_same_v<typename Kind::Record, CIxoAstrand>) workload = test.Workload;
        model_.AddRow({person.FirstName + " " + person.LastName, test.Created, pair.absolute, pair.relative,
                       person.Sex, age, workload, person.ID, calculated.classified});
    }

    template <class Kind>
    void AddTestsOf(CIxoPerson& person) {
        TestCache<typename Kind::Record> scratch;
        for (auto& test : Kind::Tests(data_, person, scratch)) AddTest<Kind>(test, person);
    }

    ComparisonLoad Answer() const { return {model_.RowCount() > 0, viewRead_.Stopped()}; }

private:
    ComparisonModel& model_;
    CIxoBDataManager& data_;
    // A lock that stops one read is not waited for again by the next member's,
    // and what it stopped is no test missing (Answer).
    CaIxoDatabase::ViewRead viewRead_;
    // Every test list, sample and nomogram row read while loading.
    ReadTransaction reading_;
    Calculators calculators_;
};

}  // namespace

ComparisonLoad LoadPersonComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoPerson& person,
                                    const std::string& dataFolder) {
    Loader loader(model, data, dataFolder);
    WithCompareKind(model.Type(), [&](auto kind) { loader.AddTestsOf<decltype(kind)>(person); });
    return loader.Answer();
}

ComparisonLoad LoadGroupComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoGroup& group,
                                   const std::string& dataFolder) {
    Loader loader(model, data, dataFolder);
    WithCompareKind(model.Type(), [&](auto kind) {
        for (CIxoPerson& member : group.Members) loader.AddTestsOf<decltype(kind)>(member);
    });
    return loader.Answer();
}

ComparisonLoad LoadContainerComparison(ComparisonModel& model, CIxoBDataManager& data,
                                       const std::vector<ComparedTestIds>& entries,
                                       const std::string& dataFolder) {
    Loader loader(model, data, dataFolder);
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
    return loader.Answer();
}
