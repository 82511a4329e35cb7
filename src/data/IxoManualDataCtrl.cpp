/*
 * Gives the shared test-table base the SQL texts for manual tests and maps the four columns that
 * are special to them. LoadTestsOfPersons reads these columns from a row and AddKindColumns adds
 * them for storing; both depend on the column order in kTexts.
 */
#include "data/IxoManualDataCtrl.h"

namespace {
// The head columns and the INSERT list start with the same 13 names in the same order; the INSERT
// adds WorkloadInfo, BorgScale and Data, which makes 16 placeholders.
constexpr TestTableTexts kTexts{
    own_schema::kManualTests,
    "ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Distance, "
    "KCal, Mode, Misc, BorgOn",
    "Select WorkloadInfo, BorgScale, Data FROM TesvalR60ManualTests WHERE ID = ?",
    "INSERT INTO TesvalR60ManualTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, "
    "MaxHeartRate, Distance, KCal, Mode, Misc, BorgOn, WorkloadInfo, BorgScale, Data) VALUES (?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT COUNT(*) as 'Amount' FROM TesvalR60ManualTests",
    "DELETE FROM TesvalR60ManualTests WHERE ID = ?",
    "SELECT ID FROM TesvalR60ManualTests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND AdditionalInfo = ?",
    true,
};
}  // namespace

CIxoManualDataCtrl::CIxoManualDataCtrl(CaIxoDatabase* db) : CaIxoTestDataCtrl(db, kTexts) {}

bool CIxoManualDataCtrl::LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons,
                                            TestCache<CIxoManual>& cache) {
    // Indexes count from 0 in the head column list, so Distance, after eight others, is 8.
    return LoadTestsOfPersonsWith(persons, cache, [](const SqliteStatement& row, CIxoManual& test) {
        test.Distance = row.ColumnInt(8);
        test.KCal = row.ColumnInt(9);
        test.Mode = row.ColumnInt(10);
        test.Misc = row.ColumnInt(11);
    });
}

void CIxoManualDataCtrl::AddKindColumns(RowBinder& row, const CIxoManual& test) {
    // Must keep the INSERT order, from Distance to Misc; values are matched to columns by position
    // alone.
    row.Add(test.Distance, test.KCal, test.Mode, test.Misc);
}
