/*
 * Supplies the SQL texts and the column mapping with which the shared test-table base loads and
 * stores WHO tests. Loading passes each row to a lambda that fills the stage values and the flag;
 * storing adds the same values in the same order. The column list, the INSERT, the reader and
 * AddKindColumns therefore have to change together.
 */
#include "data/IxoWHODataCtrl.h"

#include "data/ThreeStageColumns.h"

namespace {
constexpr TestTableTexts kTexts{
    own_schema::kWHOTests,
    "ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Power1, "
    "Power2, Power3, Rate1, Rate2, Rate3, Misc, BorgOn",
    "Select BorgScale, Data FROM TesvalR60WHOTests WHERE ID = ?",
    "INSERT INTO TesvalR60WHOTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, "
    "MaxHeartRate, Power1, Power2, Power3, Rate1, Rate2, Rate3, Misc, BorgOn, BorgScale, Data) VALUES (?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT COUNT(*) as 'Amount' FROM TesvalR60WHOTests",
    "DELETE FROM TesvalR60WHOTests WHERE ID = ?",
    "SELECT ID FROM TesvalR60WHOTests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND AdditionalInfo = ?",
    false,
};
}  // namespace

CIxoWHODataCtrl::CIxoWHODataCtrl(CaIxoDatabase* db) : CaIxoTestDataCtrl(db, kTexts) {}

bool CIxoWHODataCtrl::LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoWHO>& cache) {
    return LoadTestsOfPersonsWith(persons, cache, [](const SqliteStatement& row, CIxoWHO& test) {
        ThreeStageColumns::Read(row, test);
        // Index 14 is Misc in the column list above, counted from ID as 0; the stage columns take
        // 8 to 13.
        test.Recorded = row.ColumnInt(14);
    });
}

void CIxoWHODataCtrl::AddKindColumns(RowBinder& row, const CIxoWHO& test) {
    ThreeStageColumns::Add(row, test);
    row.Add(test.Recorded);
}
