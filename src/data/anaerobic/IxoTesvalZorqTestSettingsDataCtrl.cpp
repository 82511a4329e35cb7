/*
 * Stores and fetches the anaerobic test settings of a person in the table TesvalZorqTestSettings,
 * one SQL statement per call. The person's ID is the key throughout, so each call that takes a
 * settings record first checks its Person pointer and returns false without touching the database
 * when it is null. The read fills the caller's record in place through a statement kept as a
 * member, while Exists prepares its own each time. Values are bound by position, so each argument
 * list must follow the question marks of its SQL text.
 */
#include "data/anaerobic/IxoTesvalZorqTestSettingsDataCtrl.h"

#include "data/IxoPerson.h"

namespace {
const char kTable[] = "TesvalZorqTestSettings";
}

CIxoTesvalZorqTestSettingsDataCtrl::CIxoTesvalZorqTestSettingsDataCtrl(CaIxoDatabase* db)
    : CaIxoDataCtrl(db), ofPerson_(db, "Select * FROM TesvalZorqTestSettings WHERE PersonID = ?") {
    // Runs on construction, so the other methods can count on the table being there.
    CreateIfMissing(own_schema::kZorqTestSettings);
}

bool CIxoTesvalZorqTestSettingsDataCtrl::Insert(CIxoTesvalZorqTestSettings& s) {
    return s.Person && Write("INSERT INTO TesvalZorqTestSettings (PersonID, SeatHeight, TestTime, BrakeWeight, "
                             "PersonWeight, StartFoot) VALUES (?, ?, ?, ?, ?, ?)",
                             s.Person->ID, s.SeatHeight, s.TestTime, s.BrakeWeight, s.PersonWeight, s.StartFoot);
}

bool CIxoTesvalZorqTestSettingsDataCtrl::Delete(CIxoTesvalZorqTestSettings& s) {
    return s.Person && Write("DELETE FROM TesvalZorqTestSettings WHERE PersonID = ?", s.Person->ID);
}

// The person's ID is bound last here, because the WHERE clause holds the last question mark; in
// Insert it comes first.
bool CIxoTesvalZorqTestSettingsDataCtrl::Update(CIxoTesvalZorqTestSettings& s) {
    return s.Person && Write("UPDATE TesvalZorqTestSettings SET SeatHeight = ?, TestTime = ?, BrakeWeight = ?, "
                             "PersonWeight = ?, StartFoot = ? WHERE PersonID = ?",
                             s.SeatHeight, s.TestTime, s.BrakeWeight, s.PersonWeight, s.StartFoot, s.Person->ID);
}

bool CIxoTesvalZorqTestSettingsDataCtrl::ReadSettingsOfPerson(CIxoTesvalZorqTestSettings& s) {
    if (!s.Person) return false;
    bool found = false;
    // Columns are fetched by their position in the table, since the query selects *. A column
    // inserted before StartFoot would shift these indexes, so new ones belong at the end.
    const bool ok = ofPerson_.ReadRows(
        [&](const SqliteStatement& row) {
            s.SeatHeight = row.ColumnInt(1);
            s.TestTime = row.ColumnInt(2);
            // Read too, or an update or a synchronisation writes 0 over another program's value.
            s.BrakeWeight = row.ColumnInt(3);
            s.PersonWeight = row.ColumnDouble(4);
            s.StartFoot = row.ColumnInt(5);
            found = true;
        },
        s.Person->ID);
    // A successful query without rows still returns false, which is how a caller tells a person
    // without settings from one whose row holds zeros.
    return ok && found;
}

// PersonWeight and StartFoot are not compared, so rows that differ only in these count as equal. A
// query that fails gives false, the same as no match.
bool CIxoTesvalZorqTestSettingsDataCtrl::Exists(const CIxoTesvalZorqTestSettings& s) {
    if (!s.Person) return false;
    CtrlStatement st(*db_,
                     "Select * FROM TesvalZorqTestSettings WHERE PersonID = ? AND BrakeWeight = ? AND TestTime = ? AND "
                     "SeatHeight = ?");
    return st.Prepared() && st.Bind(s.Person->ID, s.BrakeWeight, s.TestTime, s.SeatHeight) &&
           st.HasRow().value_or(false);
}

bool CIxoTesvalZorqTestSettingsDataCtrl::AddColumn(const std::string& column, const std::string& type) {
    return AddColumnIfMissing(kTable, column, type, "0");
}
