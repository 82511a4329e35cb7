#include "multi/MultiResultRecords.h"

#include <cstdint>

#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/astrand/AstrandTest.h"
#include "exercise/manual/ManualMode.h"
#include "exercise/manual/ManualTest.h"
#include "exercise/protocols/RampStages.h"
#include "exercise/protocols/RampTest.h"
#include "exercise/who_ymca/WHOTest.h"
#include "exercise/who_ymca/YMCATest.h"
#include "multi/SingleMultiTestCtrl.h"

namespace {

void FillCommon(CIxoBaseTest& record, const SingleMultiTestCtrl& bike, CIxoPerson* person, bool borg) {
    record.SetCreated(DateTime::Now());
    record.SetPerson(person);
    record.SetSupervisor(bike.GetSupervisor());
    record.SetAdditionalInfo(bike.GetAdditionalInfo());
    record.SetBorgScale(bike.BorgValues());
    record.SetMaxHeartRate(bike.MaxHr());
    record.SetBorgOn(borg);
    record.SetData(bike.GetTest()->GetSamples());
    record.SetRecorded(1);
    // Whole kilograms, truncated.
    record.SetPersonWeight(static_cast<double>(person->Weight / 1000));
}

// Workload and heart rate of stages (or levels, or steps) 1 to 3.
template <class Workload, class HeartRate>
void FillStages(CIxoThreeStages& record, Workload workload, HeartRate heartRate) {
    record.SetPower1(static_cast<float>(workload(1)));
    record.SetPower2(static_cast<float>(workload(2)));
    record.SetPower3(static_cast<float>(workload(3)));
    record.SetRate1(static_cast<int>(heartRate(1)));
    record.SetRate2(static_cast<int>(heartRate(2)));
    record.SetRate3(static_cast<int>(heartRate(3)));
}

template <class Record>
std::optional<int> Stored(Record& record, bool (CIxoBDataManager::*add)(Record*, bool),
                          CIxoBDataManager& data) {
    if (!(data.*add)(&record, true)) return std::nullopt;
    return record.ID;
}

CIxoRampProtocol* ListedProtocol(CIxoBDataManager& data, const CIxoRampProtocol* chosen) {
    if (!chosen) return nullptr;
    for (CIxoRampProtocol& p : data.RampProtocols())
        if (p.ID == chosen->ID) return &p;
    return nullptr;
}

}  // namespace

std::optional<int> StoreMultiResult(const SingleMultiTestCtrl& bike, const MultiResultOptions& options,
                                    CIxoBDataManager& data) {
    CIxoPerson* person = data.FindPersonById(bike.PersonId());
    // A person the list has lost since (this program removed the person, or a
    // reload found the row gone or another person under its ID) is stored as
    // the bike knows the person: the store finds no such row and says so, as
    // for a person deleted meanwhile.
    std::optional<CIxoPerson> unlisted;
    if (bike.Person() && !(person && person->SameRowAs(*bike.Person())))
        person = &unlisted.emplace(*bike.Person());
    if (!person) return std::nullopt;
    switch (bike.Kind()) {
        case MultiTestKind::Astrand: {
            CIxoAstrand record;
            FillCommon(record, bike, person, options.borg);
            record.SetWorkload(bike.Astrand()->GetWorkload());
            record.SetAcceptedHr(bike.AcceptedHr());
            record.SetWorkloadInfo(bike.WorkloadPerSecond());
            return Stored(record, &CIxoBDataManager::AddAstrandTest, data);
        }
        case MultiTestKind::WHO: {
            CIxoWHO record;
            FillCommon(record, bike, person, options.borg);
            const WHOTest& who = *bike.Who();
            FillStages(
                record, [&](std::int16_t level) { return who.GetLevelWorkload(level); },
                [&](std::int16_t level) { return who.GetLevelHeartRate(level); });
            return Stored(record, &CIxoBDataManager::AddWHOTest, data);
        }
        case MultiTestKind::YMCA: {
            CIxoYMCA record;
            FillCommon(record, bike, person, options.borg);
            const YMCATest& ymca = *bike.Ymca();
            record.SetPassed3(YMCATest::PassedStage3(record.Data));
            record.SetWorkload2(static_cast<float>(ymca.GetStageWorkload(2)));
            record.SetWorkload3(static_cast<float>(ymca.GetStageWorkload(3)));
            record.SetRate1(ymca.GetStageHeartRate(1));
            record.SetRate2(ymca.GetStageHeartRate(2));
            record.SetRate3(ymca.GetStageHeartRate(3));
            return Stored(record, &CIxoBDataManager::AddYMCATest, data);
        }
        case MultiTestKind::Manual: {
            CIxoManual record;
            FillCommon(record, bike, person, options.borg);
            const ManualTest& manual = *bike.Manual();
            // Energy rounds, distance truncates.
            record.SetKCal(static_cast<int>(manual.KCal + 0.5f));
            record.SetDistance(static_cast<int>(manual.Distance));
            // The stored Mode column counts the modes in their own order.
            record.SetMode(static_cast<int>(ModeOfIndex(options.manualMode)));
            record.SetWorkloadInfo(bike.WorkloadPerSecond());
            return Stored(record, &CIxoBDataManager::AddManualTest, data);
        }
        case MultiTestKind::Incremental: {
            CIxoRamp record;
            FillCommon(record, bike, person, options.borg);
            const RampTest& ramp = *bike.Ramp();
            // The stored test outlives this run: it names the listed protocol, never the bike's copy.
            record.SetProtocol(ListedProtocol(data, bike.Protocol()));
            // Watts whatever the protocol's unit, as the run window stores them.
            ::FillStages(record, ramp);
            return Stored(record, &CIxoBDataManager::AddRampTest, data);
        }
    }
    return std::nullopt;
}
