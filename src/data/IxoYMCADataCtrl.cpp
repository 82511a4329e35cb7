/*
 * Supplies the SQL texts and the column mapping with which the shared test-table base loads and
 * stores YMCA tests. Loading fills the kind's own fields by column position, and storing adds them
 * in INSERT order, with both workloads passed through Whole. A column moved in one place has to
 * move in the others.
 */
#include "data/IxoYMCADataCtrl.h"

#include "data/ThreeStageColumns.h"

namespace {
constexpr TestTableTexts kTexts{
    own_schema::kYMCATests,
    "ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Passed3, "
    "Workload2, Workload3, Rate1, Rate2, Rate3, Misc, BorgOn",
    "Select BorgScale, Data FROM TesvalR60YMCATests WHERE ID = ?",
    "INSERT INTO TesvalR60YMCATests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, "
    "MaxHeartRate, Passed3, Workload2, Workload3, Rate1, Rate2, Rate3, Misc, BorgOn, BorgScale, Data) VALUES (?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT COUNT(*) as 'Amount' FROM TesvalR60YMCATests",
    "DELETE FROM TesvalR60YMCATests WHERE ID = ?",
    "SELECT ID FROM TesvalR60YMCATests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND AdditionalInfo = ?",
    false,
};
}  // namespace

CIxoYMCADataCtrl::CIxoYMCADataCtrl(CaIxoDatabase* db) : CaIxoTestDataCtrl(db, kTexts) {}

bool CIxoYMCADataCtrl::LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons,
                                          TestCache<CIxoYMCA>& cache) {
    return LoadTestsOfPersonsWith(persons, cache, [](const SqliteStatement& row, CIxoYMCA& test) {
        // Positions count from ID as 0 in the column list: Passed3 is 8 and Misc is 14. A nonzero
        // value reads as passed.
        test.Passed3 = row.ColumnInt(8) != 0;
        test.Workload2 = static_cast<float>(row.ColumnInt(9));
        test.Workload3 = static_cast<float>(row.ColumnInt(10));
        test.Rate1 = row.ColumnInt(11);
        test.Rate2 = row.ColumnInt(12);
        test.Rate3 = row.ColumnInt(13);
        test.Recorded = row.ColumnInt(14);
    });
}

void CIxoYMCADataCtrl::AddKindColumns(RowBinder& row, const CIxoYMCA& test) {
    // Follows the INSERT from Passed3 to Misc: two swapped numbers would still bind and end up in
    // each other's column.
    row.Add(test.Passed3, ThreeStageColumns::Whole(test.Workload2), ThreeStageColumns::Whole(test.Workload3),
            test.Rate1, test.Rate2, test.Rate3, test.Recorded);
}
