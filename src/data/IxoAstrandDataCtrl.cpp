/*
 * Gives the shared test-table code the SQL of the Åstrand table and moves this kind's own columns
 * between row and record. Both directions go by position, so the column lists, the reading
 * callback and AddKindColumns must change together.
 */
#include "data/IxoAstrandDataCtrl.h"

namespace {
constexpr TestTableTexts kTexts{
    own_schema::kAstrandTests,
    "ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Workload, "
    "AcceptedHr, Misc, BorgOn",
    "Select WorkloadInfo, BorgScale, Data FROM TesvalR60AstrandTests WHERE ID = ?",
    "INSERT INTO TesvalR60AstrandTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, "
    "MaxHeartRate, Workload, AcceptedHr, Misc, BorgOn, WorkloadInfo, BorgScale, Data) VALUES (?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT COUNT(*) as 'Amount' FROM TesvalR60AstrandTests",
    "DELETE FROM TesvalR60AstrandTests WHERE ID = ?",
    "SELECT ID FROM TesvalR60AstrandTests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND AdditionalInfo = ?",
    true,
};
}  // namespace

CIxoAstrandDataCtrl::CIxoAstrandDataCtrl(CaIxoDatabase* db) : CaIxoTestDataCtrl(db, kTexts) {}

bool CIxoAstrandDataCtrl::LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons,
                                             TestCache<CIxoAstrand>& cache) {
    return LoadTestsOfPersonsWith(persons, cache, [](const SqliteStatement& row, CIxoAstrand& test) {
        // Positions count from 0 at ID, which puts Workload at 8, AcceptedHr at 9 and Misc at 10.
        test.Workload = row.ColumnInt(8);
        test.AcceptedHr = row.ColumnInt(9);
        test.Recorded = row.ColumnInt(10);
    });
}

void CIxoAstrandDataCtrl::AddKindColumns(RowBinder& row, const CIxoAstrand& test) {
    // Same order as in the INSERT, between MaxHeartRate and BorgOn; swapped values would land in
    // the wrong columns.
    row.Add(test.Workload, test.AcceptedHr, test.Recorded);
}
