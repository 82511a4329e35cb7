/*
 * Stores the bouts of anaerobic tests and puts them back into their tests. Both read paths turn
 * rows into bouts with ReadBout, collect them, and hand them to AddBouts only once the whole read
 * has succeeded. The tests must already have their ID, body weight, protocol and Created, because
 * ReadBout fills gaps in a row from them.
 */
#include "data/anaerobic/IxoTesvalZorqBoutDataCtrl.h"

#include <unordered_map>
#include <vector>

#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/RecordLookup.h"

namespace {

const char kTable[] = "TesvalZorqBouts";

// The protocol's brake weight of bout `number` in kg, or 0 when it has none.
double ProtocolBrakeWeight(const CIxoTesvalZorqTest& test, int number) {
    const CIxoTesvalZorqProtocol* p = test.Protocol;
    // The number comes from a stored row and may not fit the protocol: with three brake weights, 0
    // to 2 find one and 3 gives 0.
    if (!p || number < 0 || static_cast<size_t>(number) >= p->BrakeWeights.size()) return 0;
    const double weight = p->BrakeWeights[static_cast<size_t>(number)];
    // For example, a person of 75000 g and a weight of 7.5 percent give 75 * 7.5 * 0.01 = 5.625
    // kg.
    if (p->BrakeType == 0) return weight;
    // Percent of the body weight, which the test holds in grams.
    return test.PersonWeight * 0.001 * weight * 0.01;
}

}  // namespace

CIxoTesvalZorqBoutDataCtrl::CIxoTesvalZorqBoutDataCtrl(CaIxoDatabase* db)
    : CaIxoDataCtrl(db),
      insert_(db,
              "INSERT INTO TesvalZorqBouts (ExecuteNumber, BrakeWeight, Duration, FlyWheelLog, HeartRateLog, "
              "TestID, "
              "Created) VALUES (?, ?, ?, ?, ?, ?, ?)"),
      boutsOfTest_(db, "Select * FROM TesvalZorqBouts WHERE TestID = ?") {
    CreateIfMissing(own_schema::kZorqBouts);
}

bool CIxoTesvalZorqBoutDataCtrl::Insert(CIxoTesvalZorqBout& bout) {
    return bout.Test && insert_.Write(bout.ExecuteNumber, bout.BrakeWeight, bout.Duration,
                                      BlobCodec::Encode(bout.FlyWheelLog),
                                      BlobCodec::Encode(bout.HeartRateLog), bout.Test->ID, bout.Created);
}

bool CIxoTesvalZorqBoutDataCtrl::Delete(CIxoTesvalZorqBout& bout) {
    return bout.Test && Write("DELETE FROM TesvalZorqBouts WHERE TestID = ?", bout.Test->ID);
}

// The queries select *, so columns are read by position: 0 to 4 are the bout's own values, 5 is
// the TestID and 6 is Created. A changed column order in the table would have to be followed here.
CIxoTesvalZorqBout CIxoTesvalZorqBoutDataCtrl::ReadBout(const SqliteStatement& row, CIxoTesvalZorqTest& test) {
    CIxoTesvalZorqBout b(&test);
    b.ExecuteNumber = row.ColumnInt(0);
    b.BrakeWeight = row.ColumnDouble(1);
    b.Duration = row.ColumnInt(2);
    b.FlyWheelLog = BlobCodec::Decode<int32_t>(row.ColumnBlobView(3));
    b.HeartRateLog = BlobCodec::Decode<int32_t>(row.ColumnBlobView(4));
    // Must come after ExecuteNumber is read, which picks the protocol's weight.
    if (b.BrakeWeight == 0) b.BrakeWeight = ProtocolBrakeWeight(test, b.ExecuteNumber);
    const double created = row.ColumnDouble(6);
    b.Created = created != 0 ? created : test.Created;
    return b;
}

// Appends to the bouts the test already holds, so reading the same test again without ClearBouts
// would double them. The single bout from the test's own logs is made only if the test has no
// bouts after the append.
void CIxoTesvalZorqBoutDataCtrl::AddBouts(CIxoTesvalZorqTest& test, const std::vector<CIxoTesvalZorqBout>& bouts) {
    for (const CIxoTesvalZorqBout& b : bouts) test.AddBout(b);
    if (test.BoutCount() == 0 && !test.FlyWheelLog.empty()) {
        CIxoTesvalZorqBout single(&test);
        // The test holds grams and the bout kg: 5500 becomes 5.5.
        single.BrakeWeight = test.BrakeWeight * 0.001;
        single.Duration = test.TestDuration;
        single.FlyWheelLog = test.FlyWheelLog;
        single.HeartRateLog = test.HeartRateLog;
        single.Created = test.Created;
        test.AddBout(single);
    }
}

bool CIxoTesvalZorqBoutDataCtrl::ReadBoutsOfTest(CIxoTesvalZorqTest& test) {
    std::vector<CIxoTesvalZorqBout> bouts;
    if (!boutsOfTest_.ReadRows([&](const SqliteStatement& row) { bouts.push_back(ReadBout(row, test)); },
                               test.ID))
        return false;
    AddBouts(test, bouts);
    return true;
}

bool CIxoTesvalZorqBoutDataCtrl::ReadBoutsOfTests(const std::vector<CIxoTesvalZorqTest*>& tests, int personId) {
    std::unordered_map<int32_t, std::vector<CIxoTesvalZorqBout>> bouts;
    std::unordered_map<int32_t, CIxoTesvalZorqTest*> byId;
    // Keyed by ID, so the tests must be stored ones and none may be null.
    for (CIxoTesvalZorqTest* t : tests) byId.emplace(t->ID, t);
    // In stored order within each test, as the per-test statement reads them.
    CtrlStatement st(*db_,
                     "SELECT * FROM TesvalZorqBouts WHERE TestID IN (SELECT ID FROM TesvalZorqTests WHERE "
                     "PersonID = ?) ORDER BY TestID, rowid");
    if (!st.Prepared() || !st.Bind(personId)) return false;
    const bool ok = st.ReadRows([&](const SqliteStatement& row) {
        // The statement returns the bouts of all the person's tests; rows of tests that were not
        // asked for are dropped here.
        auto test = byId.find(row.ColumnInt(5));
        if (test != byId.end()) bouts[test->first].push_back(ReadBout(row, *test->second));
    });
    if (!ok) return false;
    // For a test without rows, the lookup makes an empty list, so that it still reaches AddBouts
    // and can get the bout from its own logs.
    for (CIxoTesvalZorqTest* t : tests) AddBouts(*t, bouts[t->ID]);
    return true;
}

bool CIxoTesvalZorqBoutDataCtrl::AddColumn(const std::string& column, const std::string& type) {
    return AddColumnIfMissing(kTable, column, type, "0");
}
