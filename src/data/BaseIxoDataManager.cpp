/*
 * Keeps the groups and their persons in memory beside the database tables: adding or removing
 * writes to the table first, and the loaded list follows only when that succeeded. Reload drops
 * the table controls and the list, rebuilds both on the database held, then runs the derived Init
 * and tells the listener. Walks, counts and searches for equals share one cursor, so a walk
 * started inside another disturbs the outer one. The groups lie in a std::list, so a pointer to
 * one survives others being added or removed, but not a reload.
 */
#include "data/BaseIxoDataManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

#include "data/GroupIxoDataCtrl.h"
#include "data/PersonIxoDataCtrl.h"
#include "data/SqliteStatement.h"

CBaseIxoDataManager::CBaseIxoDataManager() = default;

// ready_ stays false here, as only Reload sets it; Init is pure virtual in this class and cannot
// run yet.
CBaseIxoDataManager::CBaseIxoDataManager(std::unique_ptr<CaIxoDatabase> database) : db_(std::move(database)) {
    ListenToReopens();
    BuildGroupAndPersonTables();
    LoadGroupsAndPersons();
}

CBaseIxoDataManager::~CBaseIxoDataManager() {
    groupCtrl_.reset();
    personCtrl_.reset();
    db_.reset();
}

void CBaseIxoDataManager::BuildGroupAndPersonTables() {
    // Both tables and their change counters in one commit. A file that has
    // them is only read: an unneeded write lock would make its end wait for
    // every other program's reading.
    const bool building = db_ && (db_->IsTableMissing("Groups") != 0 || db_->IsTableMissing("Persons") != 0 ||
                                  db_->IsTableMissing("counter_table") != 0);
    // When nothing was missing or BEGIN failed, both controls are still created but no END is
    // sent, which could end a transaction begun elsewhere.
    const bool began = building && BeginTransaction() == SQLITE_OK;
    groupCtrl_ = std::make_unique<CGroupIxoDataCtrl>(db_.get());
    personCtrl_ = std::make_unique<CPersonIxoDataCtrl>(db_.get());
    if (began) EndTransaction();
}

void CBaseIxoDataManager::SetDatabase(std::unique_ptr<CaIxoDatabase> database) {
    ready_ = false;
    // The tables refer to the database held; they go before it does.
    groupCtrl_.reset();
    personCtrl_.reset();
    db_ = std::move(database);
    ListenToReopens();
    Reload();
}

void CBaseIxoDataManager::ListenToReopens() {
    // Virtual: during construction the base's, which has read nothing to forget yet.
    if (db_) db_->SetReopenListener([this] { ConnectionReplaced(); });
}

void CBaseIxoDataManager::Reload() {
    ready_ = false;
    ++loadGeneration_;
    groupCtrl_.reset();
    personCtrl_.reset();
    groups_.clear();
    // Clearing the list invalidates an iterator to one of its elements; from here NextGroup
    // returns null until FirstGroup starts a new walk.
    cursor_ = groups_.end();
    {
        CaIxoDatabase::ViewRead reading(db_.get());
        BuildGroupAndPersonTables();
        LoadGroupsAndPersons();
        loadIncomplete_ = reading.Stopped();
        // Inside the view read: after its give-up nothing here waits for the lock again.
        if (loadIncomplete_) ForgetAfterIncompleteLoad();
        reading.TellStopped();
    }
    // Init can set loadIncomplete_ itself through MarkLoadIncomplete, so the flag is tested again
    // below rather than in an else.
    if (!loadIncomplete_) Init();
    // Half a list of groups or persons would pass for the file's contents.
    if (loadIncomplete_) {
        groups_.clear();
        cursor_ = groups_.end();
    }
    ready_ = true;
    if (reloadListener_) reloadListener_();
}

bool CBaseIxoDataManager::ReloadDue() {
    if (!db_) return false;
    if (!db_->IsUnchanged()) return true;
    return loadIncomplete_ && db_->LastPollReadCounter();
}

bool CBaseIxoDataManager::LoadGroupsAndPersons() {
    // Kept in a variable so that the persons are loaded even when reading the groups failed;
    // joining the calls in this order with && would skip them.
    const bool groupsRead = groupCtrl_->LoadGroups(groups_);
    return personCtrl_->LoadPersonsOfGroups(groups_) && groupsRead;
}

CIxoGroup* CBaseIxoDataManager::EnsureRecycleBin() {
    auto loaded = std::find_if(groups_.begin(), groups_.end(), [](const CIxoGroup& g) { return g.IsRecycleBin(); });
    if (loaded != groups_.end()) return &*loaded;
    return groupCtrl_->AppendRecycleBin(groups_) ? &groups_.back() : nullptr;
}

CIxoGroup* CBaseIxoDataManager::FirstGroup() {
    if (groups_.empty()) return nullptr;
    cursor_ = groups_.begin();
    // The cursor moves on before the group is returned: with groups A, B, C it stands at B while
    // the caller holds A, so removing A does not break the walk.
    return &*cursor_++;
}

CIxoGroup* CBaseIxoDataManager::NextGroup() {
    if (cursor_ == groups_.end()) return nullptr;
    return &*cursor_++;
}

CIxoGroup* CBaseIxoDataManager::AddGroup(CIxoGroup& group) {
    if (!groupCtrl_->Insert(group)) return nullptr;
    CIxoGroup& stored = groups_.emplace_back(group);
    // The copied members still point to the caller's group object, which may not live as long as
    // the list.
    for (CIxoPerson& member : stored.Members) member.Group = &stored;
    return &stored;
}

bool CBaseIxoDataManager::UpdateGroup(CIxoGroup* group) { return group && groupCtrl_->Update(*group); }

bool CBaseIxoDataManager::RemoveGroup(CIxoGroup* group) {
    if (!group) return false;
    // The loop relies on RemovePerson taking the member out of the group its Group field points
    // to, so that field must point to this group. Members removed before a failure stay removed.
    while (CIxoPerson* member = group->FirstPerson()) {
        if (!RemovePerson(member)) return false;
    }
    if (!groupCtrl_->Delete(*group)) return false;
    const int id = group->ID;  // `group` may be one of the erased elements
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (it->ID != id) {
            ++it;
            continue;
        }
        // Erasing the element under the cursor would leave it dangling. With IDs 3, 7, 9 and the
        // cursor at 7, removing 7 moves it to 9, which NextGroup then returns.
        const bool atCursor = it == cursor_;
        it = groups_.erase(it);
        if (atCursor) cursor_ = it;
    }
    return true;
}

CIxoPerson* CBaseIxoDataManager::AddPerson(CIxoPerson& person) {
    if (!personCtrl_->Insert(person)) return nullptr;
    // Only the ID of person.Group is used, so the caller's group may be a different object from
    // the loaded one.
    CIxoGroup* group = person.Group ? FindLoadedGroup(person.Group->ID) : nullptr;
    if (!group) return nullptr;
    CIxoPerson* stored = group->AddPerson(person);
    stored->Group = group;
    return stored;
}

std::optional<bool> CBaseIxoDataManager::IsPersonStored(const CIxoPerson& person) {
    return personCtrl_->IsStored(person);
}

bool CBaseIxoDataManager::UpdatePerson(CIxoPerson* person) { return person && personCtrl_->Update(*person); }

bool CBaseIxoDataManager::RemovePerson(CIxoPerson* person) {
    if (!person) return false;
    if (!DeleteTestsOfPerson(person)) return false;
    if (!personCtrl_->Delete(*person)) return false;
    // When person is the listed member itself, the pointer must not be used after this.
    if (person->Group) person->Group->RemovePerson(*person);
    return true;
}

std::optional<int> CBaseIxoDataManager::GetPersonCount() {
    if (loadIncomplete_) return std::nullopt;
    int count = 0;
    for (CIxoGroup* g = FirstGroup(); g; g = NextGroup()) count += static_cast<int>(g->Members.size());
    return count;
}

std::optional<int> CBaseIxoDataManager::GetGroupCount() {
    if (loadIncomplete_) return std::nullopt;
    int count = 0;
    for (CIxoGroup* g = FirstGroup(); g; g = NextGroup()) count += g->IsRecycleBin() ? 0 : 1;
    return count;
}

bool CBaseIxoDataManager::FindEqualGroup(CIxoGroup& group) {
    for (CIxoGroup* g = FirstGroup(); g; g = NextGroup()) {
        if (g->Name == group.Name && g->ContactLastName == group.ContactLastName &&
            g->ContactFirstName == group.ContactFirstName && g->ContactPhone == group.ContactPhone &&
            g->ContactEmail == group.ContactEmail && g->AdditionalInfo == group.AdditionalInfo) {
            group.ID = g->ID;
            return true;
        }
    }
    return false;
}

bool CBaseIxoDataManager::FindEqualPerson(CIxoPerson& person) {
    if (!person.Group) return false;
    const int groupId = person.Group->ID;
    const std::string key = PersonKeyIndex::KeyOf(groupId, person);
    for (CIxoGroup* g = FirstGroup(); g; g = NextGroup()) {
        if (g->ID != groupId) continue;
        for (CIxoPerson* m = g->FirstPerson(); m; m = g->NextPerson()) {
            if (PersonKeyIndex::KeyOf(groupId, *m) == key) {
                person.ID = m->ID;
                return true;
            }
        }
        // IDs are taken as unique: once the group with this ID has been searched, no later one is
        // tried.
        return false;
    }
    return false;
}

PersonKeyIndex CBaseIxoDataManager::IndexPersonsByKey() {
    PersonKeyIndex index;
    for (CIxoGroup& g : groups_) index.AddMembersOf(g);
    return index;
}

void CBaseIxoDataManager::LoadRecentPersons(int count, std::vector<std::unique_ptr<CIxoPerson>>& persons) {
    personCtrl_->LoadRecentPersons(count, groups_, persons);
}

// A writer's transaction takes the write lock first; see Savepoint. A file
// read-only at the open may be writable by now: the transaction begins on a
// connection that may write.
int CBaseIxoDataManager::BeginTransaction() {
    db_->ReopenWritable();
    return Exec("BEGIN IMMEDIATE TRANSACTION");
}

int CBaseIxoDataManager::EndTransaction() {
    const int rc = Exec("END TRANSACTION");
    if (rc != SQLITE_OK) {
        // Shown before the clean-up, whose own SQL could replace the connection's last error. A
        // failed END can leave the transaction open, so it has to be closed here.
        db_->ShowLastError();
        db_->EndFailedTransaction();
    }
    return rc;
}

// The handle is fetched for each statement, as a reopen may have replaced the connection.
int CBaseIxoDataManager::Exec(const char* sql) { return SqliteExec(db_->GetHandle(), sql); }

CIxoGroup* CBaseIxoDataManager::FindLoadedGroup(int id) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [id](const CIxoGroup& g) { return g.ID == id; });
    return it == groups_.end() ? nullptr : &*it;
}
