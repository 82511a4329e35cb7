/*
 * Supplies the SQL texts and column handling that the shared test control needs for one kind of
 * test. The row callback links the protocol and reads the plain columns, while ReadLists decodes
 * the two blobs. Everything goes by position, so the texts in kTexts and the code below must
 * change together.
 */
#include "data/IxoCustomDataCtrl.h"

#include "data/RecordLookup.h"

namespace {
constexpr TestTableTexts kTexts{
    own_schema::kCustomTests,
    "ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, ProtocolID, "
    "KCal, Misc, BorgOn",
    "Select BorgScale, Data FROM TesvalR60CustomTests WHERE ID = ?",
    "INSERT INTO TesvalR60CustomTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, "
    "MaxHeartRate, ProtocolID, KCal, Misc, BorgOn,BorgScale, Data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT COUNT(*) as 'Amount' FROM TesvalR60CustomTests",
    "DELETE FROM TesvalR60CustomTests WHERE ID = ?",
    "SELECT ID FROM TesvalR60CustomTests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND AdditionalInfo = ?",
    false,
};
}  // namespace

CIxoCustomDataCtrl::CIxoCustomDataCtrl(CaIxoDatabase* db) : CaIxoTestDataCtrl(db, kTexts) {}

bool CIxoCustomDataCtrl::LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons,
                                            TestCache<CIxoCustom>& cache,
                                            std::list<CIxoCustomProtocol>& protocols) {
    return LoadTestsOfPersonsWith(persons, cache, [&](const SqliteStatement& row, CIxoCustom& test) {
        // Positions count from 0 in the column list of kTexts: ProtocolID is the ninth name, hence
        // 8.
        if (!row.ColumnIsNull(8)) test.Protocol = FindById(protocols, row.ColumnInt(8));
        test.KCal = row.ColumnInt(9);
        test.Recorded = row.ColumnInt(10);
    });
}

void CIxoCustomDataCtrl::AddKindColumns(RowBinder& row, const CIxoCustom& test) {
    // These fill the places of ProtocolID, KCal and Misc in the INSERT, so their order is fixed.
    row.Add(IdOrNull(test.Protocol), test.KCal, test.Recorded);
}

void CIxoCustomDataCtrl::ReadLists(const SqliteStatement& row, CIxoCustom& test) {
    auto samples = BlobCodec::Decode<TestParams::TestData>(row.ColumnBlobView(1));
    // A first sample at second 0 marks a blob stored oldest first: seconds 0, 1, 2 become 2, 1, 0.
    if (!samples.empty() && samples.front().Second == 0) std::reverse(samples.begin(), samples.end());
    test.Data = std::move(samples);
    if (test.BorgOn) BlobCodec::AppendDecoded(row.ColumnBlobView(0), test.BorgScale);
}
