#include <sqlite3.h>

#include <set>

#include "config/TextCtrl.h"
#include "data/BaseIxoDataManager.h"
#include "data/DatabaseErrorText.h"
#include "data/GroupIxoDataCtrl.h"
#include "data/PersonIxoDataCtrl.h"
#include "data/old/OldTable.h"
#include "data/old/OldTableNames.h"
#include "data/old/PreloadedOldTables.h"

namespace {

// The import's transaction ends however the import does.
class TransactionEnd {
public:
    explicit TransactionEnd(CBaseIxoDataManager& m) : m_(m) {}
    ~TransactionEnd() { m_.EndTransaction(); }
    TransactionEnd(const TransactionEnd&) = delete;
    TransactionEnd& operator=(const TransactionEnd&) = delete;

private:
    CBaseIxoDataManager& m_;
};

void Yield(const CBaseIxoDataManager::ImportHooks& hooks) {
    if (hooks.yield) hooks.yield();
}

// The reason a write on a connection that can only read is refused for.
std::string ReadOnlyRefusalReason(const CaIxoDatabase& db) {
    return DatabaseErrorReason(db.GetPath(), SQLITE_READONLY, 0, sqlite3_errstr(SQLITE_READONLY));
}

// The import cannot go on without the table: says which and why, unless its
// reading told already (a table that is there but could not be read).
void ReportOldTableRefusal(OldTableReader& reader, const std::string& folder, const std::string& table,
                           const CBaseIxoDataManager::ImportHooks& hooks) {
    if (!hooks.problem) return;
    try {
        reader.Open(folder, table);
    } catch (const OldTableError& error) {
        if (error.kind() == OldTableError::Kind::Missing)
            hooks.problem(OldImportProblem::NotRead(table, OldTableFailureReason(error)));
        return;
    }
    hooks.problem(
        OldImportProblem::NotRead(table, TextCtrl::Instance().GetText("IxoBDataManager", "_OldTableFields")));
}

// Persons of a group that was not read have nowhere to go: each is named.
void ReportPersonsWithoutGroup(OldTableReader& reader, const std::string& folder,
                               const std::list<CIxoGroup>& groups,
                               const CBaseIxoDataManager::ImportHooks& hooks) {
    if (!hooks.problem) return;
    std::set<std::string> groupIds;
    for (const CIxoGroup& group : groups) groupIds.insert(group.OldID);
    std::vector<std::string> left;
    ReadOldTable(reader, folder, "PERSONS", [&](const OldTable& persons) {
        for (int r : persons.RowsWhereNone("GroupID", groupIds))
            left.push_back(persons.AsString(r, "ID") + " (" + persons.AsString(r, "FirstName") + " " +
                           persons.AsString(r, "LastName") + ")");
    });
    if (!left.empty())
        hooks.problem(OldImportProblem::LeftBehind(
            "PERSONS", TextCtrl::Instance().GetText("IxoBDataManager", "_OldPersonsWithoutGroup"), left));
}

}  // namespace

bool CBaseIxoDataManager::ImportGroupsAndPersons(OldTableReader& oldReader, const std::string& oldFolder,
                                                 const ImportHooks& hooks, bool importOtherData) {
    // Every old table is read before the transaction begins: no other program's
    // writes wait while an old file is read, however long that takes.
    std::vector<std::string> names = kOldGroupTables;
    if (importOtherData) names.insert(names.end(), kOldOtherTables.begin(), kOldOtherTables.end());
    if (hooks.status) hooks.status(TextCtrl::Instance().GetText("CBaseIxoDataManager", "_ReadingOldTables"));
    PreloadedOldTables reader(oldReader, oldFolder, names, hooks.problem, hooks.progress);

    BeginTransaction();
    TransactionEnd end(*this);
    CaIxoDatabase& db = *GetDatabase();
    db.ForgetFileFailure();
    // Still read-only after the reopen: SQLite begins the transaction all the
    // same, and would refuse each write on its own.
    if (db.IsReadOnly()) {
        if (hooks.writeRefused) hooks.writeRefused(ReadOnlyRefusalReason(db));
        return false;
    }
    const auto writesRefused = [&] {
        if (!ImportWritesRefused()) return false;
        if (hooks.writeRefused) hooks.writeRefused(*db.FirstFileFailure());
        return true;
    };
    // Counted with the write lock held: no other program's tests among them.
    const int testsBefore = hooks.stopped ? CountAllTests() : 0;
    ImportStored stored;
    const auto stop = [&](const char* table) {
        ReportOldTableRefusal(reader, oldFolder, table, hooks);
        if (hooks.stopped) {
            stored.tests = CountAllTests() - testsBefore;
            hooks.stopped(stored);
        }
        return false;
    };
    std::list<CIxoGroup> oldGroups;
    if (!CGroupIxoDataCtrl::ImportOldGroups(reader, oldFolder, oldGroups)) return stop("GROUPS");
    if (hooks.status) hooks.status(TextCtrl::Instance().GetText("CBaseIxoDataManager", "_Groups"));

    // The persons stored by this import join no loaded group, so the index of
    // the loaded ones holds for the whole import.
    const PersonKeyIndex loadedPersons = IndexPersonsByKey();
    const int groupCount = static_cast<int>(oldGroups.size());
    int position = 0;
    int personCount = 0;
    for (CIxoGroup& group : oldGroups) {
        Yield(hooks);
        if (!FindEqualGroup(group) && groupCtrl_->Insert(group)) ++stored.groups;
        if (writesRefused()) return false;
        if (!CPersonIxoDataCtrl::ImportOldPersons(reader, oldFolder, group)) return stop("PERSONS");
        if (hooks.status) hooks.status(TextCtrl::Instance().GetText("CBaseIxoDataManager", "_Persons"));
        if (hooks.progress) hooks.progress(position, groupCount);
        for (CIxoPerson& person : group.Members) {
            Yield(hooks);
            ++personCount;
            const CIxoPerson* equal = person.Group ? loadedPersons.Find(person.Group->ID, person) : nullptr;
            if (equal)
                person.ID = equal->ID;
            else if (personCtrl_->Insert(person))
                ++stored.persons;
            if (writesRefused()) return false;
        }
        ++position;
    }
    ReportPersonsWithoutGroup(reader, oldFolder, oldGroups, hooks);
    if (importOtherData) ImportTests(reader, oldFolder, oldGroups, hooks, personCount);
    return !writesRefused();
}
