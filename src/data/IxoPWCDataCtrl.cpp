/*
 * Gives the shared test-table base the SQL texts for PWC tests and maps the five columns from
 * HRLimit to Misc. The loading lambda takes them out of a row by index and AddKindColumns adds
 * them by position, so a new column means changing the texts and both methods together.
 */
#include "data/IxoPWCDataCtrl.h"

namespace {
// The INSERT repeats the 14 head columns in order and adds BorgScale and Data, hence 16
// placeholders.
constexpr TestTableTexts kTexts{
    own_schema::kPWCTests,
    "ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, HRLimit, "
    "StartWatt, IncreaseWatt, TimePeriod, Misc, BorgOn",
    "Select BorgScale, Data FROM TesvalR60PWCTests WHERE ID = ?",
    "INSERT INTO TesvalR60PWCTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, "
    "MaxHeartRate, HRLimit, StartWatt, IncreaseWatt, TimePeriod, Misc, BorgOn, BorgScale, Data) VALUES (?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT COUNT(*) as 'Amount' FROM TesvalR60PWCTests",
    "DELETE FROM TesvalR60PWCTests WHERE ID = ?",
    "SELECT ID FROM TesvalR60PWCTests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND AdditionalInfo = ?",
    false,
};
}  // namespace

CIxoPWCDataCtrl::CIxoPWCDataCtrl(CaIxoDatabase* db) : CaIxoTestDataCtrl(db, kTexts) {}

bool CIxoPWCDataCtrl::LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoPWC>& cache) {
    // The index is the place in the head column list, from 0: HRLimit follows eight others and is
    // 8, Misc is 12.
    return LoadTestsOfPersonsWith(persons, cache, [](const SqliteStatement& row, CIxoPWC& test) {
        test.HRLimit = row.ColumnInt(8);
        test.StartWatt = row.ColumnInt(9);
        test.IncreaseWatt = row.ColumnInt(10);
        test.TimePeriod = row.ColumnInt(11);
        test.Misc = row.ColumnInt(12);
    });
}

void CIxoPWCDataCtrl::AddKindColumns(RowBinder& row, const CIxoPWC& test) {
    // Same order as in the INSERT; swapping two of these integers would store them in each other's
    // columns unnoticed.
    row.Add(test.HRLimit, test.StartWatt, test.IncreaseWatt, test.TimePeriod, test.Misc);
}
