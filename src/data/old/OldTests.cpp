// Readers of the old database's six tables of aerobic tests: one frame, and
// what each kind reads beyond it.
#include <algorithm>
#include <list>

#include "data/IxoProtocols.h"
#include "data/IxoTestDataCtrl.h"
#include "data/old/OldBlobs.h"
#include "data/old/OldTable.h"
#include "data/old/OldTestDate.h"

namespace {

int Int(const OldTable& t, int row, const char* field) { return static_cast<int>(t.AsInteger(row, field)); }

using Protocols = std::list<CIxoCustomProtocol>;

// The three stages' heart rates of the WHO and YMCA tables, and their Misc, the recorded flag.
template <class R>
void ReadRatesAndRecorded(const OldTable& t, int r, R& test) {
    test.SetRate1(Int(t, r, "Rate1"));
    test.SetRate2(Int(t, r, "Rate2"));
    test.SetRate3(Int(t, r, "Rate3"));
    test.SetRecorded(Int(t, r, "Misc"));
}

// Per kind: the old table, whether it has WorkloadInfo, whether its Borg
// ratings are held reversed, and its own fields. ReadKind returns false for a
// row that is not to be imported.
template <class R>
struct OldKind;

struct PlainOldKind {
    static constexpr bool kWorkloadInfo = false;
    static constexpr bool kReversedBorg = false;
};

template <>
struct OldKind<CIxoAstrand> {
    static constexpr const char* kTable = "AstraR30";
    static constexpr bool kWorkloadInfo = true;
    static constexpr bool kReversedBorg = true;
    static bool ReadKind(const OldTable& t, int r, CIxoAstrand& test, Protocols&) {
        test.SetWorkload(Int(t, r, "WorkLoad"));
        test.SetAcceptedHr(Int(t, r, "Rate"));
        test.SetRecorded(Int(t, r, "Misc"));
        return true;
    }
};

template <>
struct OldKind<CIxoWHO> : PlainOldKind {
    static constexpr const char* kTable = "WHOR30";
    static bool ReadKind(const OldTable& t, int r, CIxoWHO& test, Protocols&) {
        test.SetPower1(static_cast<float>(Int(t, r, "Power1")));
        test.SetPower2(static_cast<float>(Int(t, r, "Power2")));
        test.SetPower3(static_cast<float>(Int(t, r, "Power3")));
        ReadRatesAndRecorded(t, r, test);
        return true;
    }
};

template <>
struct OldKind<CIxoYMCA> : PlainOldKind {
    static constexpr const char* kTable = "YMCAR30";
    static bool ReadKind(const OldTable& t, int r, CIxoYMCA& test, Protocols&) {
        test.SetPassed3(t.AsBoolean(r, "Passed3"));
        test.SetWorkload2(static_cast<float>(Int(t, r, "WorkLoad2")));
        test.SetWorkload3(static_cast<float>(Int(t, r, "WorkLoad3")));
        ReadRatesAndRecorded(t, r, test);
        return true;
    }
};

template <>
struct OldKind<CIxoPWC> : PlainOldKind {
    static constexpr const char* kTable = "PWCR30";
    static bool ReadKind(const OldTable& t, int r, CIxoPWC& test, Protocols&) {
        test.SetMisc(Int(t, r, "Misc"));
        test.SetHRLimit(static_cast<float>(Int(t, r, "HRLimit")));
        test.SetStartWatt(static_cast<float>(Int(t, r, "StartWatt")));
        test.SetIncreaseWatt(static_cast<float>(Int(t, r, "IncreaseWatt")));
        test.SetTimePeriod(Int(t, r, "TimePeriod"));
        return true;
    }
};

template <>
struct OldKind<CIxoManual> : PlainOldKind {
    static constexpr const char* kTable = "ManR30";
    static constexpr bool kWorkloadInfo = true;
    static bool ReadKind(const OldTable& t, int r, CIxoManual& test, Protocols&) {
        test.SetMisc(Int(t, r, "Misc"));
        test.SetDistance(Int(t, r, "Distance"));
        test.SetKCal(Int(t, r, "Kcal"));
        test.SetMode(Int(t, r, "Mode"));
        return true;
    }
};

template <>
struct OldKind<CIxoCustom> : PlainOldKind {
    static constexpr const char* kTable = "CustomR30";
    // The custom table keeps the recorded flag in its Misc column, so the old Misc goes there.
    static bool ReadKind(const OldTable& t, int r, CIxoCustom& test, Protocols& protocols) {
        test.SetKCal(Int(t, r, "Kcal"));
        test.SetRecorded(Int(t, r, "Misc"));
        const std::string oldId = t.AsString(r, "ProtocolID");
        auto protocol = std::find_if(protocols.begin(), protocols.end(),
                                     [&](const CIxoCustomProtocol& p) { return p.OldID == oldId; });
        if (protocol == protocols.end()) return false;
        test.SetProtocol(&*protocol);
        return true;
    }
};

// A test dated where no test was recorded, whose samples were read but do not
// check out or hold values no ergometer gives, or whose lists the blob file
// lost or damaged beside readable samples. Samples lost with the whole blob
// are not this: such a test comes without its data, as its table is reported.
bool DamagedOldTest(const OldTable& table, int r, double created, bool hasWorkloadInfo, const OldBlob& data,
                    const std::vector<TestParams::TestData>& samples, const std::vector<int32_t>& workloads) {
    if (!PossibleOldTestDate(created)) return true;
    if (table.IsLostBlob(r, "DataFile")) return false;
    return !OldBlobs::SamplesCheckOut(data, samples) || !OldBlobs::SamplesPossible(samples) ||
           !OldBlobs::WorkloadsPossible(workloads) ||
           (hasWorkloadInfo && table.IsLostBlob(r, "WorkloadInfo")) || table.IsLostBlob(r, "BorgScale");
}

}  // namespace

template <class R>
const char* CaIxoTestDataCtrl<R>::OldTableName() {
    return OldKind<R>::kTable;
}

template <class R>
bool CaIxoTestDataCtrl<R>::ImportOldTests(const OldTable& table, CIxoPerson& person, Protocols& oldProtocols,
                                          std::list<R>& tests, std::vector<int>* damaged) {
    using Kind = OldKind<R>;
    std::list<R> read;
    std::vector<int> damagedRows;
    try {
        // Tables of older versions lack WorkloadInfo: their tests have none.
        const bool hasWorkloadInfo = Kind::kWorkloadInfo && table.HasField("WorkloadInfo");
        for (int r : table.RowsWhere("ID", person.OldID)) {
            R test(&person);
            if (!Kind::ReadKind(table, r, test, oldProtocols)) continue;
            test.SetOldID(table.AsString(r, "ID"));
            const double created = table.AsDateTime(r, "Created");
            test.SetCreated(created);
            test.SetName(table.AsString(r, "Created"));
            test.SetSupervisor(table.AsString(r, "Supervisor"));
            test.SetAdditionalInfo(table.AsString(r, "AdditionalInfo"));
            test.SetPersonWeight(static_cast<double>(table.AsInteger(r, "PersonWeight")));
            test.SetMaxHeartRate(Int(table, r, "MaxHeartRate"));
            const OldBlob data = table.AsBlob(r, "DataFile");
            std::vector<TestParams::TestData> samples = OldBlobs::Samples(data);
            std::vector<int32_t> workloads;
            if (hasWorkloadInfo)
                workloads = OldBlobs::Int32s(table.AsBlob(r, "WorkloadInfo"), samples.size());
            if (DamagedOldTest(table, r, created, hasWorkloadInfo, data, samples, workloads)) {
                damagedRows.push_back(r);
                continue;
            }
            if (hasWorkloadInfo) test.SetWorkloadInfo(std::move(workloads));
            OldBlobs::Borg borg = OldBlobs::BorgScale(table.AsBlob(r, "BorgScale"), samples.size());
            if (Kind::kReversedBorg) std::reverse(borg.ratings.begin(), borg.ratings.end());
            test.SetBorgOn(borg.flag != 0);
            test.SetBorgScale(std::move(borg.ratings));
            std::reverse(samples.begin(), samples.end());
            test.SetData(std::move(samples));
            read.push_back(std::move(test));
        }
    } catch (const OldTableError&) {
        return false;
    }
    tests.splice(tests.end(), read);
    if (damaged) damaged->insert(damaged->end(), damagedRows.begin(), damagedRows.end());
    return true;
}

#define TESVAL_OLD_TEST_READER(Record)                                                                \
    template const char* CaIxoTestDataCtrl<Record>::OldTableName();                                   \
    template bool CaIxoTestDataCtrl<Record>::ImportOldTests(const OldTable&, CIxoPerson&, Protocols&, \
                                                            std::list<Record>&, std::vector<int>*);
TESVAL_OLD_TEST_READER(CIxoAstrand)
TESVAL_OLD_TEST_READER(CIxoWHO)
TESVAL_OLD_TEST_READER(CIxoYMCA)
TESVAL_OLD_TEST_READER(CIxoPWC)
TESVAL_OLD_TEST_READER(CIxoManual)
TESVAL_OLD_TEST_READER(CIxoCustom)
#undef TESVAL_OLD_TEST_READER
