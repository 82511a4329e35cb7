/*
 * Moves persons between the Persons table and CIxoPerson records, and brings in persons of the old
 * table format. The load paths for current files share ReadPerson, which fills a record by column
 * position, while each caller settles the group itself. Loading all groups at once reads the rows
 * unsorted and then orders them in memory by the rules SQLite would have used, so both group loads
 * list names alike. Insert, update and the check for a stored row each name a person by ID, the
 * last comparing the row's contents as well.
 */
#include "data/PersonIxoDataCtrl.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/DateTime.h"
#include "data/DBLMapper.h"
#include "data/old/OldTable.h"

namespace {

// Every column but GroupID (9), which the callers resolve.
void ReadPerson(const SqliteStatement& row, CIxoPerson& p) {
    // Positions are those of SELECT * on the Persons table, so they depend on the column order of
    // its CREATE text.
    p.ID = row.ColumnInt(0);
    row.ReadText(1, p.LastName);
    row.ReadText(2, p.FirstName);
    row.ReadText(3, p.StreetAddress);
    row.ReadText(4, p.PostCode);
    row.ReadText(5, p.Town);
    row.ReadText(6, p.Country);
    row.ReadText(7, p.Phone);
    row.ReadText(8, p.EMail);
    row.ReadText(10, p.Sex);
    p.DateOfBirth = row.ColumnDouble(11);
    p.Height = row.ColumnInt(12);
    p.Weight = row.ColumnInt(13);
    p.Created = row.ColumnDouble(14);
    row.ReadText(15, p.AdditionalInfo);
}

// Where SQLite's BINARY collation puts a column's value: NULL first, then
// numbers by value, then text by its stored bytes (not as decoded), then blobs.
// Text and blobs point at their bytes, kept elsewhere: a sort of ten thousand
// persons then moves small plain values only.
struct LastNameOrder {
    // 0 for NULL, 1 for numbers, 2 for text, 3 for blobs: the numbers themselves give the order
    // between classes.
    int storageClass = 0;
    double number = 0;
    // Null for NULL and numbers. For text and blobs it is null only until KeepBytes has run, which
    // has to happen before the first comparison.
    const std::string* bytes = nullptr;

    // Read before anything converts the column: its type is SQLite's only until then.
    static LastNameOrder Of(const SqliteStatement& row, int col) {
        switch (row.ColumnType(col)) {
            case SQLITE_NULL: return {0, 0, nullptr};
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: return {1, row.ColumnDouble(col), nullptr};
            case SQLITE_TEXT: return {2, 0, nullptr};
            default: return {3, 0, nullptr};
        }
    }
    // The stored bytes of text and blobs: the decoded name itself when it holds
    // them, as it nearly always does, or a copy kept in `kept`.
    void KeepBytes(const SqliteStatement& row, int col, const std::string& decoded,
                   std::deque<std::string>& kept) {
        // NULL and numbers are compared without bytes.
        if (storageClass < 2) return;
        const std::string_view stored = row.ColumnBlobView(col);
        // Either way the address must hold until the sort is done. `decoded` therefore has to be a
        // string that stays in place, and `kept` is a deque because appending to one does not move
        // its elements, as a growing vector would.
        bytes = stored == decoded ? &decoded : &kept.emplace_back(stored);
    }
    bool operator<(const LastNameOrder& o) const {
        // A number sorts before text whatever their contents: 99 comes before "1".
        if (storageClass != o.storageClass) return storageClass < o.storageClass;
        if (storageClass == 1) return number < o.number;
        // Two NULLs are equal, and the class test keeps their null pointers from being followed.
        // std::string compares bytes as unsigned, like BINARY, so "Z" (90) comes before "a" (97).
        return storageClass != 0 && *bytes < *o.bytes;
    }
};

std::optional<int32_t> GroupIdOf(const CIxoPerson& p) {
    return p.Group ? std::optional<int32_t>(p.Group->ID) : std::nullopt;
}

}  // namespace

CPersonIxoDataCtrl::CPersonIxoDataCtrl(CaIxoDatabase* db)
    : CaIxoDataCtrl(db), stored_(db, "SELECT * FROM Persons WHERE ID = ?") {
    CreateOrCount(own_schema::kPersons);
}

bool CPersonIxoDataCtrl::Insert(CIxoPerson& person) {
    // Taken once, so that the row and the record get the very same time; a second call to the
    // clock could differ, and the person would no longer match the stored row.
    const double created = DateTime::Now();
    auto bind = [&](CtrlStatement& st, int id) {
        // Follows the INSERT's column list, where AdditionalInfo comes before Created, not the
        // order of the table.
        return st.Bind(id, person.LastName, person.FirstName, person.StreetAddress, person.PostCode, person.Town,
                       person.Country, person.Phone, person.EMail, GroupIdOf(person), person.Sex, person.DateOfBirth,
                       person.Height, person.Weight, person.AdditionalInfo, created);
    };
    int id = 0;
    if (!InsertWithNextId("PERSONS",
                          "INSERT INTO Persons (ID, LastName, FirstName, StreetAddress, PostCode, Town, Country, "
                          "Phone, Email, GroupID, Sex, DateOfBirth, Height, Weight, AdditionalInfo, Created) VALUES "
                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          bind, id))
        return false;
    // Set only after the row is written: a failed insert leaves the record with its old ID and
    // time.
    person.ID = id;
    person.Created = created;
    return true;
}

bool CPersonIxoDataCtrl::Delete(CIxoPerson& person) {
    CtrlStatement st(*db_, "DELETE FROM Persons WHERE ID = ?");
    return st.Prepared() && st.Bind(person.ID) && st.Write();
}

bool CPersonIxoDataCtrl::Update(CIxoPerson& person) {
    CtrlStatement st(*db_,
                     "UPDATE Persons SET LastName = ?, FirstName = ?, StreetAddress = ?, PostCode = ?, Town = ?, "
                     "Country = ?, Phone = ?, Email = ?, GroupID = ?, Sex = ?, DateOfBirth = ?, Height = ?, Weight = "
                     "?, AdditionalInfo = ? WHERE ID = ?");
    // The ID is bound last because its placeholder stands in the WHERE clause.
    return st.Prepared() &&
           st.Bind(person.LastName, person.FirstName, person.StreetAddress, person.PostCode, person.Town,
                   person.Country, person.Phone, person.EMail, GroupIdOf(person), person.Sex, person.DateOfBirth,
                   person.Height, person.Weight, person.AdditionalInfo, person.ID) &&
           st.Write();
}

std::optional<bool> CPersonIxoDataCtrl::IsStored(const CIxoPerson& person) {
    // Stays false when no row has the ID, which is an answer and not a failure.
    bool found = false;
    // Read as the load reads it: a Created that another program wrote as NULL
    // or as text compares as the person's copy was given it.
    const bool read = stored_.ReadRows(
        [&](const SqliteStatement& row) {
            CIxoPerson stored(nullptr, 0.0);
            ReadPerson(row, stored);
            found = stored.SameRowAs(person);
        },
        person.ID);
    if (!read) return std::nullopt;
    return found;
}

bool CPersonIxoDataCtrl::LoadPersonsOfGroup(CIxoGroup& group) {
    CtrlStatement st(*db_, "SELECT * FROM PERSONS WHERE (GroupID = ?) ORDER BY LastName ASC");
    if (!st.Prepared() || !st.Bind(group.ID)) return false;
    return st.ReadRows([&](const SqliteStatement& row) {
        // The record gets its group here, since ReadPerson leaves GroupID out.
        CIxoPerson p(&group);
        ReadPerson(row, p);
        group.AddPerson(p);
    });
}

bool CPersonIxoDataCtrl::LoadPersonsOfGroups(std::list<CIxoGroup>& groups) {
    std::unordered_map<int32_t, CIxoGroup*> byId;
    // emplace keeps the first entry: if two groups share an ID, the first in the list gets the
    // persons.
    for (CIxoGroup& g : groups) byId.emplace(g.ID, &g);
    // Read in ID order and sorted here: SQLite's sorter, copying every row, took
    // longer than reading the rows. The order is the per-group statement's.
    struct Read {
        CIxoGroup* group;
        LastNameOrder name;
        std::list<CIxoPerson>::iterator person;
    };
    // A list, so that records keep their address while more are read (the sort keys point at their
    // LastName) and can later be moved to their groups without copying.
    std::list<CIxoPerson> persons;
    std::vector<Read> read;
    std::deque<std::string> keptBytes;
    // Rows without a group are left out here because a NULL GroupID would read as 0 and could
    // match a group with that ID.
    CtrlStatement st(*db_, "SELECT * FROM Persons WHERE GroupID IS NOT NULL");
    if (!st.Prepared()) return false;
    const bool ok = st.ReadRows([&](const SqliteStatement& row) {
        auto group = byId.find(row.ColumnInt(9));
        if (group == byId.end()) return;
        // Has to come before ReadPerson, which reads the same column as text and may convert it.
        // KeepBytes has to come after, as it compares with the decoded name.
        LastNameOrder name = LastNameOrder::Of(row, 1);
        auto person = persons.emplace(persons.end(), group->second, 0.0);
        ReadPerson(row, *person);
        name.KeepBytes(row, 1, person->LastName, keptBytes);
        read.push_back({group->second, name, person});
    });
    // Stable: equal names stay in ID order.
    std::stable_sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
        // Ordering by address only gathers each group's entries; which group comes first has no
        // effect, as each entry goes to its own group. Within a group the name decides.
        return a.group != b.group ? std::less<>()(a.group, b.group) : a.name < b.name;
    });
    // splice relinks the list nodes, so the iterators stay valid and no person is copied. Rows
    // read before a failure are appended too, though the result is then false.
    for (const Read& r : read) r.group->Members.splice(r.group->Members.end(), persons, r.person);
    return ok;
}

void CPersonIxoDataCtrl::LoadRecentPersons(int count, std::list<CIxoGroup>& groups,
                                           std::vector<std::unique_ptr<CIxoPerson>>& persons) {
    CtrlStatement st(*db_, "SELECT * FROM Persons ORDER BY Created DESC LIMIT ?;");
    if (!st.Prepared() || !st.Bind(static_cast<int32_t>(count))) return;
    st.ReadRows([&](const SqliteStatement& row) {
        CIxoGroup* group = nullptr;
        // Tested before reading the number, since NULL would read as 0 and could find a group with
        // ID 0.
        if (!row.ColumnIsNull(9)) {
            const int groupId = row.ColumnInt(9);
            for (CIxoGroup& g : groups) {
                if (g.ID == groupId) {
                    group = &g;
                    break;
                }
            }
        }
        auto p = std::make_unique<CIxoPerson>(group);
        ReadPerson(row, *p);
        persons.push_back(std::move(p));
    });
}

bool CPersonIxoDataCtrl::ImportOldPersons(OldTableReader& reader, const std::string& folder, CIxoGroup& group) {
    return ReadOldTable(reader, folder, "PERSONS", [&](const OldTable& table) {
        std::list<CIxoPerson> read;
        // Matches on the ID the group had in the old tables, not on its present ID.
        for (int r : table.RowsWhere("GroupID", group.OldID)) {
            CIxoPerson& p = read.emplace_back(&group);
            p.SetOldID(table.AsString(r, "ID"));
            p.SetFirstName(table.AsString(r, "FirstName"));
            p.SetLastName(table.AsString(r, "LastName"));
            p.SetStreetAddress(table.AsString(r, "StreetAddress"));
            p.SetPostCode(table.AsString(r, "PostCode"));
            p.SetTown(table.AsString(r, "Town"));
            p.SetPhone(table.AsString(r, "Phone"));
            p.SetEMail(table.AsString(r, "Email"));
            p.SetSex(table.AsString(r, "Sex"));
            p.SetDateOfBirth(table.AsDateTime(r, "DateOfBirth"));
            p.SetWeight(static_cast<int>(table.AsInteger(r, "Weight")));
            p.SetHeight(static_cast<int>(table.AsInteger(r, "Height")));
            p.SetAdditionalInfo(table.AsString(r, "AdditionalInfo"));
            p.SetCreated(table.AsDateTime(r, "Created"));
            // The old country value is translated through the mapper, unlike the other texts,
            // which are taken as they are.
            p.SetCountry(DBLMapper::GetInstance().GetValue(table.AsString(r, "Country")));
        }
        // Moves the finished records in one step behind the members already there; they were built
        // with this group as theirs.
        group.Members.splice(group.Members.end(), read);
    });
}
