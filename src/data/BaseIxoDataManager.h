#pragma once
// Owns the database object and every group with its persons, and is the only
// way groups and persons are added, changed and removed. The derived manager
// adds the tests and everything else.
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoDatabase.h"
#include "data/IxoGroup.h"
#include "data/PersonKeyIndex.h"
#include "data/old/OldImportProblem.h"

class CGroupIxoDataCtrl;
class CPersonIxoDataCtrl;
class ImportCandidates;

class OldTableReader;

class CBaseIxoDataManager {
public:
    // Progress reports of the old-database import.
    using ImportStatusCallback = std::function<void(const std::string& text)>;
    using ImportProgressCallback = std::function<void(int position, int maximum)>;
    // What an import that stopped at an old table it could not read had stored:
    // it stays, and an import of the repaired old database finds it equal and
    // adds only the rest.
    struct ImportStored {
        int groups = 0;
        int persons = 0;
        int tests = 0;
    };
    struct ImportHooks {
        ImportStatusCallback status;
        ImportProgressCallback progress;
        // Called once per old group and per old person, so the window can repaint.
        std::function<void()> yield;
        // Told of what could not be read: a table, or a person's tests without samples.
        std::function<void(const OldImportProblem&)> problem;
        // Told, when the import stops because its groups or persons cannot be
        // read, what it stored before, once that is committed.
        std::function<void(const ImportStored&)> stopped;
        // Told, when the database takes no write of the import (its connection
        // can only read, or a write or the commit failed for the file or its
        // disk), the reason as a refused write names it. Nothing of the import
        // is stored then.
        std::function<void(const std::string& reason)> writeRefused;
        // Told instead, when another program kept the database locked past the
        // wait, at the import's start or at its commit, or when the import was
        // called inside a transaction it did not begin (which it leaves open):
        // what the user is told. Nothing of the import is stored then.
        std::function<void(const std::string& message)> databaseInUse;
    };

    // No database: nothing may be called before SetDatabase.
    CBaseIxoDataManager();
    // Takes the opened database, builds the group and person tables and loads
    // them. The derived constructor runs Init.
    explicit CBaseIxoDataManager(std::unique_ptr<CaIxoDatabase> database);
    virtual ~CBaseIxoDataManager();
    CBaseIxoDataManager(const CBaseIxoDataManager&) = delete;
    CBaseIxoDataManager& operator=(const CBaseIxoDataManager&) = delete;

    // False when the person's tests may not be deleted; nothing of the person is then removed.
    virtual bool DeleteTestsOfPerson(CIxoPerson* person) = 0;
    // Imports the tests, settings and protocols of the old persons, inside the
    // import's transaction; an old protocol is found equal among `candidates` only.
    virtual int ImportTests(OldTableReader& reader, const std::string& oldFolder,
                            std::list<CIxoGroup>& oldGroups, const ImportHooks& hooks, int oldPersonCount,
                            const ImportCandidates& candidates) = 0;
    // Builds the other tables on the current database and empties every cache.
    virtual bool Init() = 0;
    virtual int CountAllTests() = 0;

    // Takes over `database` (the one held before is closed) and reloads from it.
    void SetDatabase(std::unique_ptr<CaIxoDatabase> database);
    // Loads everything again from the database held and runs Init. Every group,
    // person and cached record handed out before is gone afterwards: keep IDs
    // across a reload, and resolve them again when the listener is called.
    // Its reads are a view's (CaIxoDatabase::ViewRead): another program's lock
    // is waited for once and told once, in a read's words. A reload that the
    // lock kept from reading every group, person and protocol is incomplete:
    // it lists nothing and leaves Init's transaction to the next reload.
    void Reload();
    // The last reload could not read everything: what is loaded is not what
    // the file holds, and nothing is to be looked up or counted against it.
    bool LoadIncomplete() const { return loadIncomplete_; }
    // The change poll's question: another program changed the file, or the last
    // reload was incomplete and the file could be read at this poll.
    bool ReloadDue();
    CaIxoDatabase* GetDatabase() const { return db_.get(); }
    bool IsReady() const { return ready_; }
    // Changes with every reload.
    int LoadGeneration() const { return loadGeneration_; }
    // Called at the end of every reload.
    void SetReloadListener(std::function<void()> listener) { reloadListener_ = std::move(listener); }

    // Groups by Name, a recycle bin created in this load last; members by LastName.
    bool LoadGroupsAndPersons();
    // The loaded recycle bin. A load that could not store one (the file was
    // read-only then) left none: the file's own bin, or one stored now, is
    // appended to the groups as a load appends a new one, without a reload.
    // Null when it could be neither read nor stored (shown).
    CIxoGroup* EnsureRecycleBin();

    // The one group walk; GetPersonCount, GetGroupCount, FindEqualGroup and
    // FindEqualPerson restart it.
    CIxoGroup* FirstGroup();
    CIxoGroup* NextGroup();

    // Stores the group and lists a copy; null, listing nothing, when it was not stored.
    CIxoGroup* AddGroup(CIxoGroup& group);
    bool UpdateGroup(CIxoGroup* group);
    // Removes every member first; stops at the first member that cannot be removed.
    bool RemoveGroup(CIxoGroup* group);
    // Stores the person and adds a copy to the loaded group with the ID of the
    // person's group. Null when it was not stored, or when no such group is
    // loaded (the row is stored then).
    CIxoPerson* AddPerson(CIxoPerson& person);
    bool UpdatePerson(CIxoPerson* person);
    // Deletes the person's tests, then the row, then the member.
    bool RemovePerson(CIxoPerson* person);

    // Members of every group, the recycle bin included; nullopt while the load is incomplete.
    std::optional<int> GetPersonCount();
    // Groups other than the recycle bin; nullopt while the load is incomplete.
    std::optional<int> GetGroupCount();
    // An equal loaded group (every text but Created, exactly) gives its ID to `group`.
    bool FindEqualGroup(CIxoGroup& group);
    // An equal member of the loaded group with the ID of the person's group
    // (trimmed names, Sex, birth day) gives its ID to `person`.
    bool FindEqualPerson(CIxoPerson& person);
    // Every loaded member by the same rule, for checking many persons at once;
    // it refers to the members and holds until a group or member goes.
    PersonKeyIndex IndexPersonsByKey();
    // The newest persons as new objects, each referring to its loaded group or to none.
    void LoadRecentPersons(int count, std::vector<std::unique_ptr<CIxoPerson>>& persons);

    // Adds the old database's groups and persons that have no equal in the
    // file as it was when the import took its write lock, in one transaction,
    // then (importOtherData) their tests. `oldFolder` ends with a separator.
    // True once that transaction is committed. False when the old groups or a
    // group's persons cannot be read (what was written before is committed and
    // stays), or when the database refuses a write or the commit, or when the
    // file's records cannot be read once the write lock is taken (nothing is
    // stored), or when it is called inside a transaction (nothing is stored,
    // that transaction stays open). An exception leaving it stores nothing.
    bool ImportGroupsAndPersons(OldTableReader& reader, const std::string& oldFolder, const ImportHooks& hooks,
                                bool importOtherData);

    // SQLite's result codes.
    int BeginTransaction();
    int EndTransaction();

protected:
    // A write of the import failed for the file or its disk (noted since the
    // import began): every further one would fail too, so the import writes
    // nothing more.
    bool ImportWritesRefused() const { return db_->FirstFileFailure().has_value(); }
    // Instead of Init after a reload that could not read everything: forgets
    // what Init's caches hold, without Init's transaction and upgrade, which
    // would wait for the lock again and speak of a change.
    virtual void ForgetAfterIncompleteLoad() {}
    // A read of Init's that another program's lock stopped.
    void MarkLoadIncomplete() { loadIncomplete_ = true; }
    // After the database took a connection that may write in place of one
    // that could only read (CaIxoDatabase::ReopenWritable), which any write
    // may do: what was read on the old connection and kept is read again.
    virtual void ConnectionReplaced() {}
    // Reads what the import finds old records equal to, with its write lock
    // held and before its first write: the groups with their persons, and
    // what the derived manager's part of the import adds. False when a read
    // failed.
    virtual bool ReadImportCandidates(ImportCandidates& candidates);
    CIxoGroup* FindLoadedGroup(int id);
    // Whether the person's own row (its ID and its Created) is in the file;
    // nullopt when the question failed (shown).
    std::optional<bool> IsPersonStored(const CIxoPerson& person);

    std::list<CIxoGroup> groups_;

private:
    void BuildGroupAndPersonTables();
    // The database held tells this manager when it replaces its connection.
    void ListenToReopens();
    int Exec(const char* sql);

    std::list<CIxoGroup>::iterator cursor_ = groups_.end();
    std::unique_ptr<CaIxoDatabase> db_;
    std::unique_ptr<CGroupIxoDataCtrl> groupCtrl_;
    std::unique_ptr<CPersonIxoDataCtrl> personCtrl_;
    bool ready_ = false;
    bool loadIncomplete_ = false;
    int loadGeneration_ = 0;
    std::function<void()> reloadListener_;
};
