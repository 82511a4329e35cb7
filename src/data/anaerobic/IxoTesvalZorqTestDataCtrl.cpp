/*
 * Stores anaerobic tests and reads them back into a cache by person. Insert and Update bind their
 * shared trailing columns through AddMeasures, and reading hands each row to a lambda that fills a
 * record already made for its person. The bouts are not read here: a test comes back with its own
 * logs only, and the bout control adds the bouts afterwards, relying on the ID, body weight,
 * protocol and Created set here.
 */
#include "data/anaerobic/IxoTesvalZorqTestDataCtrl.h"

#include "base/DateTime.h"
#include "data/RecordLookup.h"

namespace {

const char kTable[] = "TesvalZorqTests";

// A test without a protocol is stored with ID 0, which the reading turns back into null.
int32_t ProtocolIdOf(const CIxoTesvalZorqTest& test) { return test.Protocol ? test.Protocol->ID : 0; }

// The columns from PersonWeight on, which Insert and Update write alike.
void AddMeasures(RowBinder& row, const CIxoTesvalZorqTest& t) {
    // These eight values must stay in the order in which both statements name the columns,
    // PersonWeight to SamplingMagnets; a new column has to be added here and in both.
    row.Add(t.PersonWeight, t.BrakeWeight, t.TestDuration, BlobCodec::Encode(t.FlyWheelLog),
            BlobCodec::Encode(t.HeartRateLog), t.Inertia, ProtocolIdOf(t), t.SamplingMagnets);
}

}  // namespace

// Both person queries sort a person's tests by Name, then ID, so a cached list has the same order
// whichever of them filled it. The one for many persons sorts by PersonID first, which lets the
// shared reader stay with one list until the ID changes.
CIxoTesvalZorqTestDataCtrl::CIxoTesvalZorqTestDataCtrl(CaIxoDatabase* db)
    : CaIxoDataCtrl(db),
      exists_(db,
              "SELECT ID FROM TesvalZorqTests WHERE PersonID = ? AND Created = ? AND Supervisor = ? AND "
              "AdditionalInfo = ?"),
      testsOfPerson_(db, "Select * FROM TesvalZorqTests WHERE PersonID = ? ORDER BY Name ASC, ID ASC"),
      testsOfPersons_(db,
                      "Select * FROM TesvalZorqTests WHERE PersonID IN (SELECT value FROM json_each(?)) "
                      "ORDER BY PersonID, Name ASC, ID ASC") {
    CreateOrCount(own_schema::kZorqTests);
}

bool CIxoTesvalZorqTestDataCtrl::Insert(CIxoTesvalZorqTest& test) {
    // Kept in a local and copied to the test only after the row is stored, so a failed insert
    // leaves both ID and Created as they were.
    const double created = test.Created != 0 ? test.Created : DateTime::Now();
    // Six values here and eight from AddMeasures fill the fourteen placeholders of the statement.
    auto bind = [&](CtrlStatement& st, int id) {
        RowBinder row(st);
        row.Add(id, IdOrNull(test.Person), created, test.Name, test.Supervisor, test.AdditionalInfo);
        AddMeasures(row, test);
        return row.Ok();
    };
    int id = 0;
    if (!InsertWithNextId(kTable,
                          "INSERT INTO TesvalZorqTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, "
                          "PersonWeight, BrakeWeight, TestDuration, FlyWheelLog, HeartRateLog, Inertia, ProtocolID, "
                          "SamplingMagnets) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          bind, id))
        return false;
    test.ID = id;
    test.Created = created;
    return true;
}

// The statement addresses the test's row only; the bouts in their own table are deleted through
// the bout control.
bool CIxoTesvalZorqTestDataCtrl::Delete(CIxoTesvalZorqTest& test) {
    return Write("DELETE FROM TesvalZorqTests WHERE ID = ?", test.ID);
}

// Created is not among the columns set, so a change to it in memory is not stored by an update.
bool CIxoTesvalZorqTestDataCtrl::Update(CIxoTesvalZorqTest& test) {
    CtrlStatement st(*db_,
                     "UPDATE TesvalZorqTests SET PersonID = ?, Name = ?, Supervisor = ?, AdditionalInfo = ?, "
                     "PersonWeight = ?, BrakeWeight = ?, TestDuration = ?, FlyWheelLog = ?, HeartRateLog = ?, Inertia "
                     "= ?, ProtocolID = ?, SamplingMagnets = ? WHERE ID = ?");
    if (!st.Prepared()) return false;
    RowBinder row(st);
    row.Add(IdOrNull(test.Person), test.Name, test.Supervisor, test.AdditionalInfo);
    AddMeasures(row, test);
    // Bound last, as the ID fills the placeholder of the WHERE clause.
    row.Add(test.ID);
    return row.Ok() && st.Write();
}

bool CIxoTesvalZorqTestDataCtrl::ReadTestsOfPersons(const std::vector<CIxoPerson*>& persons,
                                                    TestCache<CIxoTesvalZorqTest>& cache,
                                                    std::list<CIxoTesvalZorqProtocol>& protocols) {
    // The leading :: is needed, since the plain name would find this member function instead of
    // the shared template.
    return ::ReadTestsOfPersons(testsOfPerson_, testsOfPersons_, persons, cache,
                                [&](const SqliteStatement& row, CIxoTesvalZorqTest& t) {
                                    // Column 1, the PersonID, is skipped because the record was
                                    // constructed with its person.
                                    t.ID = row.ColumnInt(0);
                                    t.Created = row.ColumnDouble(2);
                                    t.Name = row.ColumnText(3);
                                    t.Supervisor = row.ColumnText(4);
                                    t.AdditionalInfo = row.ColumnText(5);
                                    t.PersonWeight = row.ColumnDouble(6);
                                    t.BrakeWeight = row.ColumnRealAsInt(7);
                                    t.TestDuration = row.ColumnInt(8);
                                    t.FlyWheelLog = BlobCodec::Decode<int32_t>(row.ColumnBlobView(9));
                                    t.HeartRateLog = BlobCodec::Decode<int32_t>(row.ColumnBlobView(10));
                                    t.Inertia = row.ColumnInt(11) != 0;
                                    const int protocolId = row.ColumnInt(12);
                                    // The test gets a pointer rather than a copy of the protocol,
                                    // so the protocols must be loaded before the tests.
                                    t.Protocol = protocolId != 0 ? FindById(protocols, protocolId) : nullptr;
                                    // Databases of older versions count magnets; one magnet is today's
                                    // default.
                                    const int magnets = row.ColumnInt(13);
                                    // A stored 1 becomes 2692, which a later Update then writes
                                    // back. Other values, 6 included, are kept as stored and left
                                    // to GetSamplingVariable.
                                    t.SamplingMagnets =
                                        magnets == 1 ? CIxoTesvalZorqTest::kSamplingMagnets : magnets;
                                });
}

int CIxoTesvalZorqTestDataCtrl::CountTests() { return CountRows("SELECT COUNT(*) as 'Amount' FROM TesvalZorqTests"); }

int CIxoTesvalZorqTestDataCtrl::CountTestsOfProtocol(const CIxoTesvalZorqProtocol& protocol) {
    return CountRows("SELECT COUNT(*) as 'Amount' FROM TesvalZorqTests WHERE ProtocolID = ?",
                     [&](CtrlStatement& st) { return st.Bind(protocol.ID); });
}

// Created must match exactly, along with supervisor and additional information. The name is not
// compared, so a renamed test is still found. The person is passed separately, so the check does
// not depend on the test's own Person.
bool CIxoTesvalZorqTestDataCtrl::Exists(const CIxoTesvalZorqTest& test, int personId) {
    return exists_.HasRow(personId, test.Created, test.Supervisor, test.AdditionalInfo);
}

// Unlike in the bout control, where old rows get 0, the caller chooses the fill value.
bool CIxoTesvalZorqTestDataCtrl::AddColumn(const std::string& column, const std::string& type, const std::string& fill) {
    return AddColumnIfMissing(kTable, column, type, fill.c_str());
}
