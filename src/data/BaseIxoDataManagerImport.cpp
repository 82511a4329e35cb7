#include <sqlite3.h>

#include <set>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/BaseIxoDataManager.h"
#include "data/DatabaseErrorText.h"
#include "data/GroupIxoDataCtrl.h"
#include "data/ImportCandidates.h"
#include "data/PersonIxoDataCtrl.h"
#include "data/SqliteStatement.h"
#include "data/old/OldTable.h"
#include "data/old/OldTableNames.h"
#include "data/old/PreloadedOldTables.h"

namespace {

// The import's transaction: what the import wrote is stored by Commit alone.
// However else the import ends (a refused write, an exception) it is rolled
// back, unless SQLite rolled it back itself when it refused a write; a
// transaction that is no longer open is never ended, which SQLite would refuse,
// nor one it did not begin.
class ImportTransaction {
public:
    explicit ImportTransaction(CBaseIxoDataManager& m)
        : db_(*m.GetDatabase()), open_(m.BeginTransaction() == SQLITE_OK) {}
    ~ImportTransaction() {
        if (open_) db_.EndFailedTransaction();
    }
    ImportTransaction(const ImportTransaction&) = delete;
    ImportTransaction& operator=(const ImportTransaction&) = delete;

    struct Refusal {
        // As the refused write names it (the refusal itself is shown).
        std::string reason;
        // Another program kept the file locked past the wait: nothing is shown,
        // the import's own message tells it.
        bool locked = false;
    };
    // Stores what the import wrote; nullopt when it is stored, else why not,
    // and nothing is stored.
    std::optional<Refusal> Commit() {
        open_ = false;
        if (!db_.InTransaction())
            return Refusal{db_.FirstFileFailure().value_or(sqlite3_errstr(SQLITE_ABORT_ROLLBACK))};
        sqlite3* handle = db_.GetHandle();
        if (SqliteExec(handle, "END TRANSACTION") == SQLITE_OK) return std::nullopt;
        if (db_.LastErrorLocked()) {
            db_.EndFailedTransaction();
            return Refusal{{}, true};
        }
        Refusal refusal{db_.LastErrorReason()};
        db_.ShowLastError();
        db_.EndFailedTransaction();
        return refusal;
    }

private:
    CaIxoDatabase& db_;
    bool open_;
};

// The database is used elsewhere, so the import stores nothing: `text` tells
// the user by whom, with the file's path, and to import later.
bool ImportFindsTheDatabaseInUse(const CBaseIxoDataManager::ImportHooks& hooks, const std::string& text,
                                 const CaIxoDatabase& db) {
    if (hooks.databaseInUse) hooks.databaseInUse(FormatText(text, {db.GetPath()}));
    return false;
}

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
    CaIxoDatabase& db = *GetDatabase();
    // Inside another caller's transaction the import's writes would be that
    // caller's to keep or drop, and the import's commit would end its transaction.
    if (db.InTransaction())
        return ImportFindsTheDatabaseInUse(
            hooks, TextCtrl::Instance().GetText("CBaseIxoDataManager", "_ImportInOpenTransaction"), db);
    // Every old table is read before the transaction begins: no other program's
    // writes wait while an old file is read, however long that takes.
    std::vector<std::string> names = kOldGroupTables;
    if (importOtherData) names.insert(names.end(), kOldOtherTables.begin(), kOldOtherTables.end());
    if (hooks.status) hooks.status(TextCtrl::Instance().GetText("CBaseIxoDataManager", "_ReadingOldTables"));
    PreloadedOldTables reader(oldReader, oldFolder, names, hooks.problem, hooks.progress);

    ImportTransaction transaction(*this);
    db.ForgetFileFailure();
    const auto refused = [&](const std::string& reason) {
        if (hooks.writeRefused) hooks.writeRefused(reason);
        return false;
    };
    // Another program's lock is no fault of the file: the user is sent to wait
    // for that program, not to the file's permissions.
    const auto inUse = [&] {
        return ImportFindsTheDatabaseInUse(
            hooks, TextCtrl::Instance().GetText("CBaseIxoDataManager", "_ImportDatabaseInUse"), db);
    };
    // The transaction did not begin, mostly as another program kept its write
    // lock past the wait: not one write was tried.
    if (!db.InTransaction()) return db.LastErrorLocked() ? inUse() : refused(db.LastErrorReason());
    // Still read-only after the reopen: SQLite begins the transaction all the
    // same, and would refuse each write on its own.
    if (db.IsReadOnly()) return refused(ReadOnlyRefusalReason(db));
    // An old record is found equal only among what the file holds now, while no
    // other program can change it: another program may have imported the same
    // old set since this manager loaded.
    ImportCandidates candidates;
    std::optional<std::string> unread;
    {
        // Kept, not shown: the import tells it once, in its own message.
        const CaIxoDatabase::FailuresHeld held(db);
        if (!ReadImportCandidates(candidates)) unread = db.HeldFailureReason().value_or(db.LastErrorReason());
    }
    if (unread) return refused(*unread);
    // After a write refused for the file or its disk (shown; ImportWritesRefused):
    // every later one would be refused too, so the import ends there and stores nothing.
    const auto writeWasRefused = [&] { return refused(*db.FirstFileFailure()); };
    const auto commit = [&] {
        const std::optional<ImportTransaction::Refusal> refusal = transaction.Commit();
        if (!refusal) return true;
        return refusal->locked ? inUse() : refused(refusal->reason);
    };
    // Counted with the write lock held: no other program's tests among them.
    const int testsBefore = hooks.stopped ? CountAllTests() : 0;
    ImportStored stored;
    // What was stored before the table that could not be read stays, once it is committed.
    const auto stop = [&](const char* table) {
        ReportOldTableRefusal(reader, oldFolder, table, hooks);
        if (hooks.stopped) stored.tests = CountAllTests() - testsBefore;
        if (commit() && hooks.stopped) hooks.stopped(stored);
        return false;
    };
    std::list<CIxoGroup> oldGroups;
    if (!CGroupIxoDataCtrl::ImportOldGroups(reader, oldFolder, oldGroups)) return stop("GROUPS");
    if (hooks.status) hooks.status(TextCtrl::Instance().GetText("CBaseIxoDataManager", "_Groups"));

    const int groupCount = static_cast<int>(oldGroups.size());
    int position = 0;
    int personCount = 0;
    for (CIxoGroup& group : oldGroups) {
        Yield(hooks);
        if (const std::optional<int32_t> equal = candidates.MatchGroup(group))
            group.ID = *equal;
        else if (groupCtrl_->Insert(group))
            ++stored.groups;
        if (ImportWritesRefused()) return writeWasRefused();
        if (!CPersonIxoDataCtrl::ImportOldPersons(reader, oldFolder, group)) return stop("PERSONS");
        if (hooks.status) hooks.status(TextCtrl::Instance().GetText("CBaseIxoDataManager", "_Persons"));
        if (hooks.progress) hooks.progress(position, groupCount);
        for (CIxoPerson& person : group.Members) {
            Yield(hooks);
            ++personCount;
            const CIxoPerson* equal =
                person.Group ? candidates.MatchPerson(person.Group->ID, person) : nullptr;
            if (equal)
                person.ID = equal->ID;
            else if (personCtrl_->Insert(person))
                ++stored.persons;
            if (ImportWritesRefused()) return writeWasRefused();
        }
        ++position;
    }
    ReportPersonsWithoutGroup(reader, oldFolder, oldGroups, hooks);
    if (importOtherData) ImportTests(reader, oldFolder, oldGroups, hooks, personCount, candidates);
    if (ImportWritesRefused()) return writeWasRefused();
    return commit();
}

bool CBaseIxoDataManager::ReadImportCandidates(ImportCandidates& candidates) {
    std::list<CIxoGroup> groups;
    if (!groupCtrl_->ReadGroups(groups) || !personCtrl_->LoadPersonsOfGroups(groups)) return false;
    candidates.TakeGroups(std::move(groups));
    return true;
}
