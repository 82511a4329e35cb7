/*
 * Keeps the test settings of persons, with the person's ID as the key in its statements. Loading
 * goes through a query kept as a member, while the existence check prepares its own statement on
 * each call. A record without a person is refused before any SQL runs, because the key is read
 * through its Person pointer.
 */
#include "data/IxoTestSettingsDataCtrl.h"

#include "data/IxoPerson.h"

// The kept query is constructed before the body runs, so on a new file its table does not exist
// yet at that moment.
CIxoTestSettingsDataCtrl::CIxoTestSettingsDataCtrl(CaIxoDatabase* db)
    : CaIxoDataCtrl(db), ofPerson_(db, "Select * FROM TesvalR60TestSettings WHERE PersonID = ?") {
    CreateIfMissing(own_schema::kTestSettings);
}

bool CIxoTestSettingsDataCtrl::Insert(CIxoTestSettings& s) {
    return s.Person &&
           Write("INSERT INTO TesvalR60TestSettings (PersonID, SeatHeight, RPM, RampProtocolID) VALUES (?, ?, ?, ?)",
                 s.Person->ID, s.SeatHeight, s.RPM, s.RampProtocolID);
}

bool CIxoTestSettingsDataCtrl::Delete(CIxoTestSettings& s) {
    return s.Person && Write("DELETE FROM TesvalR60TestSettings WHERE PersonID = ?", s.Person->ID);
}

bool CIxoTestSettingsDataCtrl::Update(CIxoTestSettings& s) {
    return s.Person && Write("UPDATE TesvalR60TestSettings SET SeatHeight = ?, RPM = ?, RampProtocolID = ? WHERE "
                             "PersonID = ?",
                             s.SeatHeight, s.RPM, s.RampProtocolID, s.Person->ID);
}

bool CIxoTestSettingsDataCtrl::LoadSettingsOfPerson(CIxoTestSettings& s) {
    if (!s.Person) return false;
    bool found = false;
    const bool ok = ofPerson_.ReadRows(
        [&](const SqliteStatement& row) {
            s.SeatHeight = row.ColumnInt(1);
            s.RPM = row.ColumnInt(2);
            s.RampProtocolID = row.ColumnInt(3);
            found = true;
        },
        s.Person->ID);
    // A read that succeeds without finding a row also gives false, so callers cannot tell a person
    // without settings from a failed read.
    return ok && found;
}

bool CIxoTestSettingsDataCtrl::TestSettingsExist(const CIxoTestSettings& s) {
    if (!s.Person) return false;
    // RampProtocolID is left out: a record with RPM 50, seat height 12 and protocol 2 matches a
    // stored row with protocol 1.
    CtrlStatement st(*db_, "Select * FROM TesvalR60TestSettings WHERE PersonID = ? AND RPM = ? AND SeatHeight = ?");
    return st.Prepared() && st.Bind(s.Person->ID, s.RPM, s.SeatHeight) && st.HasRow().value_or(false);
}

bool CIxoTestSettingsDataCtrl::AddColumn(const std::string& table, const std::string& column, const std::string& type) {
    return AddColumnIfMissing(table, column, type);
}
