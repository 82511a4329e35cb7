/*
 * Reads and writes the version stored for a program name, along with when its row was made and
 * last changed. The caller chooses between Insert and Update, as neither falls back to the other.
 */
#include "data/IxoVersionDataCtrl.h"

#include "base/DateTime.h"

CIxoVersionDataCtrl::CIxoVersionDataCtrl(CaIxoDatabase* db) : IxoDataCtrlBase(db) {
    CreateIfMissing(own_schema::kSoftwareVersion);
}

bool CIxoVersionDataCtrl::ReadVersion(const std::string& software, std::string& version) {
    SqliteStatement st(db_->GetHandle(), "SELECT * FROM SoftwareVersion WHERE Software = ?");
    if (!st.Prepared() || !st.BindText(1, software)) return false;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) version = st.ColumnRawText(1);
    // Finding no row is also a success and leaves version untouched, so a caller can notice it
    // only by the value it passed in.
    if (rc == SQLITE_DONE) return true;
    db_->ShowLastError();
    return false;
}

bool CIxoVersionDataCtrl::Insert(const std::string& software, const std::string& version) {
    // One instant for both: a new row has not changed since it was made.
    const double now = DateTime::Now();
    return Write("INSERT INTO SoftwareVersion (Software, Version, Created, LastChange) values (?, ?, ?, ?)", software,
                 version, now, now);
}

bool CIxoVersionDataCtrl::Update(const std::string& software, const std::string& version) {
    // Created keeps its value and only LastChange moves. A name without a row matches nothing, and
    // no row is added.
    return Write("UPDATE SoftwareVersion SET Version = ?, LastChange = ? WHERE Software = ?", version,
                 DateTime::Now(), software);
}
