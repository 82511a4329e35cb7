/*
 * Gives the shared test-table base the SQL texts for incremental tests and maps their own columns.
 * ThreeStageColumns handles the power and rate columns in both directions, while the protocol
 * link, Misc and the recorded flag are handled here. A protocol is stored as its ID and turned
 * back into a pointer on loading, so the protocols must be loaded before the tests.
 */
#include "data/IxoRampDataCtrl.h"

#include "data/RecordLookup.h"
#include "data/ThreeStageColumns.h"

namespace {
constexpr TestTableTexts kTexts{
    own_schema::kRampTests,
    "ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Power1, "
    "Power2, Power3, Rate1, Rate2, Rate3, ProtocolID, Misc, IsManual, BorgOn",
    "Select BorgScale, Data FROM TesvalR60RampTests WHERE ID = ?",
    "INSERT INTO TesvalR60RampTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, "
    "MaxHeartRate, Power1, Power2, Power3, Rate1, Rate2, Rate3, ProtocolID, Misc, IsManual, BorgOn, BorgScale, "
    "Data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT COUNT(*) as 'Amount' FROM TesvalR60RampTests",
    "DELETE FROM TesvalR60RampTests WHERE ID = ?",
    "SELECT ID FROM TesvalR60RampTests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND AdditionalInfo = ?",
    false,
};
}  // namespace

CIxoRampDataCtrl::CIxoRampDataCtrl(CaIxoDatabase* db) : CaIxoTestDataCtrl(db, kTexts) {}

bool CIxoRampDataCtrl::Update(CIxoRamp& test) {
    return Write("Update TesvalR60RampTests SET MaxHeartRate = ? WHERE ID = ?", test.MaxHeartRate, test.ID);
}

bool CIxoRampDataCtrl::LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoRamp>& cache,
                                          std::list<CIxoRampProtocol>& protocols) {
    return LoadTestsOfPersonsWith(persons, cache, [&](const SqliteStatement& row, CIxoRamp& test) {
        ThreeStageColumns::Read(row, test);
        // NULL is tested first because SQLite reads it as integer 0, which would start a search
        // for ID 0. The link points into the caller's list, so that list must outlive the tests.
        if (!row.ColumnIsNull(14)) test.Protocol = FindById(protocols, row.ColumnInt(14));
        test.Misc = row.ColumnInt(15);
        test.Recorded = row.ColumnInt(16);
    });
}

void CIxoRampDataCtrl::AddKindColumns(RowBinder& row, const CIxoRamp& test) {
    // The three-stage values come first because Power1 to Rate3 (indexes 8 to 13) precede
    // ProtocolID (14) in the INSERT.
    ThreeStageColumns::Add(row, test);
    row.Add(IdOrNull(test.Protocol), test.Misc, test.Recorded);
}
