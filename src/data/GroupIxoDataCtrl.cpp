#include "data/GroupIxoDataCtrl.h"

#include <algorithm>
#include <optional>

#include "base/DateTime.h"
#include "data/SqliteStatement.h"
#include "data/old/OldTable.h"

namespace {

const char kRecycleBin[] = "[RecycleBin]";

// A row of "SELECT * FROM Groups".
void ReadGroupRow(const SqliteStatement& row, CIxoGroup& g) {
    g.ID = row.ColumnInt(0);
    g.Name = row.ColumnText(1);
    g.ContactLastName = row.ColumnText(2);
    g.ContactFirstName = row.ColumnText(3);
    g.ContactPhone = row.ColumnText(4);
    g.ContactEmail = row.ColumnText(5);
    g.Created = row.ColumnDouble(6);
    g.AdditionalInfo = row.ColumnText(7);
}

}  // namespace

CGroupIxoDataCtrl::CGroupIxoDataCtrl(CaIxoDatabase* db) : CaIxoDataCtrl(db) {
    CreateOrCount(own_schema::kGroups);
}

bool CGroupIxoDataCtrl::Insert(CIxoGroup& group) {
    const double created = DateTime::Now();
    auto bind = [&](CtrlStatement& st, int id) {
        return st.Bind(id, group.Name, group.ContactLastName, group.ContactFirstName, group.ContactPhone,
                       group.ContactEmail, created, group.AdditionalInfo);
    };
    int id = 0;
    if (!InsertWithNextId("GROUPS",
                          "INSERT INTO Groups (ID, Name, ContactLastName, ContactFirstName, ContactPhone, "
                          "ContactEmail, Created, AdditionalInfo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                          bind, id))
        return false;
    group.ID = id;
    group.Created = created;
    return true;
}

bool CGroupIxoDataCtrl::Delete(CIxoGroup& group) {
    CtrlStatement st(*db_, "DELETE FROM Groups WHERE ID = ?");
    return st.Prepared() && st.Bind(group.ID) && st.Write();
}

bool CGroupIxoDataCtrl::Update(CIxoGroup& group) {
    CtrlStatement st(*db_,
                     "UPDATE Groups SET Name = ?, ContactLastName = ?, ContactFirstName = ?, ContactPhone = ?, "
                     "ContactEmail = ?, AdditionalInfo = ?, Created = ? WHERE ID = ?");
    return st.Prepared() &&
           st.Bind(group.Name, group.ContactLastName, group.ContactFirstName, group.ContactPhone, group.ContactEmail,
                   group.AdditionalInfo, group.Created, group.ID) &&
           st.Write();
}

bool CGroupIxoDataCtrl::LoadGroups(std::list<CIxoGroup>& groups) {
    const auto firstLoaded = groups.size();
    // A read that broke off may have missed the bin.
    if (!ReadGroups(groups)) return false;
    const bool hasBin = std::any_of(std::next(groups.begin(), static_cast<long>(firstLoaded)), groups.end(),
                                    [](const CIxoGroup& g) { return g.IsRecycleBin(); });
    if (!hasBin) StoreNewRecycleBin(groups);
    return true;
}

bool CGroupIxoDataCtrl::ReadGroups(std::list<CIxoGroup>& groups) {
    CtrlStatement st(*db_, "Select * FROM GROUPS ORDER BY Name ASC");
    if (!st.Prepared()) return false;
    return st.ReadRows([&](const SqliteStatement& row) { ReadGroupRow(row, groups.emplace_back()); });
}

bool CGroupIxoDataCtrl::StoreNewRecycleBin(std::list<CIxoGroup>& groups) {
    CIxoGroup bin;
    bin.Name = bin.ContactLastName = bin.ContactFirstName = kRecycleBin;
    // A bin that could not be stored is not shown: persons moved into it would be lost.
    if (!Insert(bin)) return false;
    groups.push_back(bin);
    return true;
}

bool CGroupIxoDataCtrl::AppendRecycleBin(std::list<CIxoGroup>& groups) {
    CtrlStatement st(*db_,
                     "SELECT * FROM Groups WHERE ContactFirstName = ? AND ContactLastName = ? ORDER BY ID LIMIT 1");
    if (!st.Prepared() || !st.Bind(std::string(kRecycleBin), std::string(kRecycleBin))) return false;
    const std::optional<bool> found = st.HasRow();
    if (!found) return false;
    // Another program may have stored one since the groups were loaded.
    if (*found) {
        ReadGroupRow(st, groups.emplace_back());
        return true;
    }
    return StoreNewRecycleBin(groups);
}

bool CGroupIxoDataCtrl::HasRecycleBin(CaIxoDatabase& db) {
    SqliteStatement st(db.GetHandle(),
                       "SELECT 1 FROM Groups WHERE ContactFirstName = ? AND ContactLastName = ? LIMIT 1");
    return st.Prepared() && st.BindText(1, kRecycleBin) && st.BindText(2, kRecycleBin) &&
           st.Step() == SQLITE_ROW;
}

bool CGroupIxoDataCtrl::ImportOldGroups(OldTableReader& reader, const std::string& folder,
                                        std::list<CIxoGroup>& groups) {
    return ReadOldTable(reader, folder, "GROUPS", [&](const OldTable& table) {
        std::list<CIxoGroup> read;
        for (int r = 0; r < table.RowCount(); ++r) {
            CIxoGroup& g = read.emplace_back();
            g.SetOldID(table.AsString(r, "ID"));
            g.SetName(table.AsString(r, "Name"));
            g.SetContactFirstName(table.AsString(r, "ContactFirstName"));
            g.SetContactLastName(table.AsString(r, "ContactLastName"));
            g.SetContactPhone(table.AsString(r, "ContactPhone"));
            g.SetAdditionalInfo(table.AsString(r, "AdditionalInfo"));
            g.SetContactEmail(table.AsString(r, "ContactEmail"));
            g.SetCreated(table.AsDateTime(r, "Created"));
        }
        groups.splice(groups.end(), read);
    });
}
