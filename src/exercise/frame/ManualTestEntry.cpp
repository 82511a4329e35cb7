#include "exercise/frame/ManualTestEntry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/RecordLookup.h"
#include "exercise/frame/IncrementalResult.h"
#include "exercise/frame/PredictedMaxHr.h"
#include "exercise/frame/WhoResult.h"
#include "exercise/frame/YmcaResult.h"

namespace {

constexpr int kGramsPerPound = 454;

template <class R>
void SetThreeLevels(R& test, const ThreeLevels& levels) {
    test.SetPower1(static_cast<float>(levels.power[0]));
    test.SetPower2(static_cast<float>(levels.power[1]));
    test.SetPower3(static_cast<float>(levels.power[2]));
    test.SetRate1(levels.rate[0]);
    test.SetRate2(levels.rate[1]);
    test.SetRate3(levels.rate[2]);
}

void SetYmcaStages(CIxoYMCA& test, const YmcaLevels& stages) {
    test.SetPassed3(stages.passed3);
    test.SetWorkload2(static_cast<float>(stages.workload2));
    test.SetWorkload3(static_cast<float>(stages.workload3));
    test.SetRate1(stages.rate[0]);
    test.SetRate2(stages.rate[1]);
    test.SetRate3(stages.rate[2]);
}

}  // namespace

ManualTestEntry::ManualTestEntry(const CIxoPerson& person, CIxoBDataManager& data, const std::string& dataFolder)
    : person_(person),
      data_(data),
      astrand_([this](int& maxHeartRate, int& age,
                      double& factor) { return data_.GetHrFactor(maxHeartRate, age, factor); },
               dataFolder) {
    TTestClassification::LoadNormTables(dataFolder);
}

int ManualTestEntry::AgeAt(double date) const { return DateTime::AgeInYears(person_.DateOfBirth, date); }

int ManualTestEntry::PredictedMaxHeartRate(double date) const { return PredictedMaxHr(AgeAt(date)); }

std::vector<int> ManualTestEntry::AstrandWorkloads(const std::string& sex) {
    const int step = sex == "M" ? 150 : 75;
    std::vector<int> workloads;
    for (int i = 0; i < 9; ++i) workloads.push_back(300 + i * step);
    return workloads;
}

int ManualTestEntry::WeightBoxValue(int grams, bool metric) {
    if (metric) return grams / 1000;
    return static_cast<int>(std::lround(static_cast<double>(grams) / kGramsPerPound));
}

double ManualTestEntry::WeightKg(int boxValue, bool metric) const {
    if (boxValue == WeightBoxValue(person_.Weight, metric)) return static_cast<double>(person_.Weight / 1000);
    return metric ? boxValue : boxValue * kKgPerPound;
}

template <class R>
R ManualTestEntry::NewRecord(const ManualTestValues& v) {
    R test(&person_);
    test.SetSupervisor(v.supervisor);
    test.SetAdditionalInfo(v.additionalInfo);
    test.SetMaxHeartRate(v.maxHeartRate);
    test.SetBorgOn(false);
    test.SetRecorded(0);
    test.SetPersonWeight(v.weightKg);
    test.SetCreated(v.created);
    return test;
}

ManualTestResults ManualTestEntry::Calculate(ManualTestKind kind, const ManualTestValues& v) {
    // Nothing is changed here: another program's lock is waited for once, as a
    // view's reads do, where the store keeps its whole wait.
    const CaIxoDatabase::ViewRead reading(data_.GetDatabase());
    const int age = AgeAt(v.created);
    const double weight = v.weightKg;
    // The values the analysis of the stored test will show: none where it shows none.
    std::optional<double> lmin;
    std::optional<double> mlkgmin;
    bool classifiable = true;
    const auto perKilogram = [&] {
        if (lmin && weight > 0) mlkgmin = *lmin * 1000 / weight;
    };
    const auto perPerson = [&] {
        if (mlkgmin && weight > 0) lmin = weight * *mlkgmin * 0.001;
    };
    switch (kind) {
        case ManualTestKind::Astrand:
            astrand_.SetPerson(age, person_.Sex, v.maxHeartRate);
            astrand_.SetTestValues(v.astrandWorkload, v.acceptedHeartRate);
            lmin = astrand_.CalculateVO2max();
            perKilogram();
            break;
        case ManualTestKind::WHO: {
            auto test = NewRecord<CIxoWHO>(v);
            SetThreeLevels(test, v.who);
            mlkgmin = CalculateWhoResult(test, age).vo2mlkgmin;
            perPerson();
            break;
        }
        case ManualTestKind::YMCA: {
            auto test = NewRecord<CIxoYMCA>(v);
            SetYmcaStages(test, v.ymca);
            lmin = CalculateYmcaResult(test, age, person_.Sex).vo2lmin;
            perKilogram();
            break;
        }
        case ManualTestKind::Incremental: {
            auto test = NewRecord<CIxoRamp>(v);
            SetThreeLevels(test, v.incremental);
            const IncrementalResult result = CalculateIncrementalResult(test, age);
            mlkgmin = result.vo2mlkgmin;
            classifiable = HasClassifiableStages(result);
            perPerson();
            break;
        }
    }

    ManualTestResults results;
    results.vo2lmin = lmin ? Format::Fixed(*lmin, 2) : kNoValue;
    results.vo2mlkgmin = mlkgmin ? Format::Fixed(*mlkgmin, 2) : kNoValue;
    // The class is that of the value as shown, two decimals; no value, no class.
    if (mlkgmin && classifiable) {
        classification_.SetPerson(age, person_.Sex);
        results.classNumber = classification_.Classify(
            Format::ParseFloat(results.vo2mlkgmin).value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    return results;
}

bool ManualTestEntry::Store(ManualTestKind kind, const ManualTestValues& v) {
    switch (kind) {
    case ManualTestKind::Astrand: {
        auto test = NewRecord<CIxoAstrand>(v);
        test.SetWorkload(v.astrandWorkload);
        test.SetAcceptedHr(v.acceptedHeartRate);
        return data_.AddAstrandTest(&test, true);
    }
    case ManualTestKind::WHO: {
        auto test = NewRecord<CIxoWHO>(v);
        SetThreeLevels(test, v.who);
        return data_.AddWHOTest(&test, true);
    }
    case ManualTestKind::YMCA: {
        auto test = NewRecord<CIxoYMCA>(v);
        SetYmcaStages(test, v.ymca);
        return data_.AddYMCATest(&test, true);
    }
    case ManualTestKind::Incremental: {
        auto test = NewRecord<CIxoRamp>(v);
        test.SetProtocol(FindById(data_.RampProtocols(), v.protocolId));
        SetThreeLevels(test, v.incremental);
        return data_.AddRampTest(&test, true);
    }
    }
    return false;
}

ManualTestEntry::SaveResult ManualTestEntry::Save(ManualTestKind kind, const ManualTestValues& values) {
    // The protocol is looked up anew: the list may have been reloaded since it was chosen.
    if (kind == ManualTestKind::Incremental && !FindById(data_.RampProtocols(), values.protocolId))
        return SaveResult::NoProtocol;
    try {
        return Store(kind, values) ? SaveResult::Stored : SaveResult::Failed;
    } catch (const std::exception&) {
        return SaveResult::Failed;
    }
}

std::string ManualTestEntry::ProtocolMenuText(const CIxoRampProtocol& protocol) {
    const auto& texts = TextCtrl::Instance();
    std::string format = texts.GetText("AddTestForm", "_ProtocolInfo");
    if (protocol.Warmup) format = texts.GetText("AddTestForm", "_ProtocolWarmup") + format;
    std::string description =
        FormatText(format, {protocol.StartWorkload, protocol.StepWorkload, protocol.StepDuration});
    if (protocol.Cooldown) description += texts.GetText("AddTestForm", "_ProtocolCooldown");
    return protocol.Name + "\t(" + description + ")";
}
