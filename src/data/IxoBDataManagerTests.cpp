// Storing, reading, counting and deleting the tests of every kind.
#include <algorithm>
#include <numeric>
#include <optional>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoBDataManagerTables.h"
#include "data/ReadTransaction.h"
#include "data/RecordLookup.h"
#include "data/Savepoint.h"
#include "data/TestKindRecords.h"
#include "data/old/OldTableSet.h"

namespace {

// Zero stands for a test without a person, the same key under which TestsOf files a null person.
int PersonIdOf(const CIxoBaseTest& test) { return test.Person ? test.Person->ID : 0; }

// What a read of the stored row gives: the lists stay in the file until an
// analysis asks for them, so a long session of storing does not pile up samples.
template <class R>
R CacheableCopy(R& test) {
    // The three lists are moved out before the copy and moved back after it, so the samples are
    // not duplicated even for a moment and the caller's test ends as it began.
    auto data = std::move(test.Data);
    auto borg = std::move(test.BorgScale);
    auto workloads = std::move(test.WorkloadInfo);
    R copy = test;
    test.Data = std::move(data);
    test.BorgScale = std::move(borg);
    test.WorkloadInfo = std::move(workloads);
    return copy;
}

// The attachments of one test: its Created time in its own table.
template <class A>
void KeepTable(std::vector<A>& read, const std::string& tableName, std::vector<A>& out) {
    // The attachments were loaded by time alone, so tests of two kinds with the same Created value
    // would share them without this check. Matches are appended to what out already holds.
    for (A& a : read)
        if (a.TableName == tableName) out.push_back(std::move(a));
}

}  // namespace

// ---- per-kind parts ----

template <class R>
auto& CIxoBDataManager::CtrlOf() {
    // The last branch takes whatever type is left over. A new test kind needs its own branch
    // before it, or its calls go to the control of the Zorq tests.
    if constexpr (std::is_same_v<R, CIxoAstrand>) return *astrandCtrl;
    else if constexpr (std::is_same_v<R, CIxoCustom>) return *customCtrl;
    else if constexpr (std::is_same_v<R, CIxoManual>) return *manualCtrl;
    else if constexpr (std::is_same_v<R, CIxoPWC>) return *pwcCtrl;
    else if constexpr (std::is_same_v<R, CIxoWHO>) return *whoCtrl;
    else if constexpr (std::is_same_v<R, CIxoYMCA>) return *ymcaCtrl;
    else if constexpr (std::is_same_v<R, CIxoRamp>) return *rampCtrl;
    else return *zorqTestCtrl;
}

template <class R>
bool CIxoBDataManager::ReadTests(const std::vector<CIxoPerson*>& persons, TestCache<R>& into) {
    // Three kinds are read together with the loaded protocol list, so that their tests can refer
    // to its elements. This is why deleting a protocol also has to clean the caches.
    if constexpr (std::is_same_v<R, CIxoCustom>)
        return customCtrl->LoadTestsOfPersons(persons, into, customProtocols_);
    else if constexpr (std::is_same_v<R, CIxoRamp>)
        return rampCtrl->LoadTestsOfPersons(persons, into, rampProtocols_);
    else if constexpr (std::is_same_v<R, CIxoTesvalZorqTest>)
        return zorqTestCtrl->ReadTestsOfPersons(persons, into, zorqProtocols_);
    else
        return CtrlOf<R>().LoadTestsOfPersons(persons, into);
}

template <class R>
bool CIxoBDataManager::HoldsReadList(int personId) {
    // An entry alone is not enough: a read stopped by a lock leaves one too, along with a mark in
    // unreadLists_. For such a person this gives false and the list is read again.
    return Cache<R>().count(personId) != 0 &&
           unreadLists_[static_cast<size_t>(TestKindOf<R>::kind)].count(personId) == 0;
}

template <class R>
void CIxoBDataManager::MarkListRead(int personId, bool read) {
    // There is one set of marks per test kind, so a stopped read of one kind does not cause the
    // other kinds to be read again.
    std::set<int>& unread = unreadLists_[static_cast<size_t>(TestKindOf<R>::kind)];
    if (read)
        unread.erase(personId);
    else
        unread.insert(personId);
}

template <class R>
std::list<R>& CIxoBDataManager::TestsOf(CIxoPerson* person) {
    AssertOwnerThread();
    TestCache<R>& cache = Cache<R>();
    // Key 0 is used for a null person.
    const int key = person ? person->ID : 0;
    if (HoldsReadList<R>(key)) return cache.find(key)->second;
    // The records keep the person they were read for: that must be the group's
    // own element, not a caller's copy that may be gone by the next read.
    if (CIxoPerson* own = person ? OwnPerson(*person) : nullptr) person = own;
    // A failed read is not retried: the person shows no tests until the next
    // reload. A view read that another program's lock stopped gave no answer at
    // all: its entry is read again at the next call.
    const CaIxoDatabase::LockStopCheck lock(GetDatabase());
    // The lock check has to exist before this read, as it is asked afterwards whether a lock
    // stopped it.
    ReadTests<R>({person}, cache);
    MarkListRead<R>(key, !lock.Stopped());
    // The subscript creates an empty entry when the read brought nothing. That entry is what makes
    // a person without tests count as read at the next call.
    return cache[key];
}

template <class R>
void CIxoBDataManager::CacheTestsOfMembers(CIxoGroup& group, TestCache<R>& cache) {
    // Gathers the members whose list is still missing, so that one read serves them all and lists
    // already in use are left alone.
    std::vector<CIxoPerson*> unread;
    for (CIxoPerson& member : group.Members)
        if (!HoldsReadList<R>(member.ID)) unread.push_back(&member);
    if (unread.empty()) return;
    const CaIxoDatabase::LockStopCheck lock(GetDatabase());
    ReadTests<R>(unread, cache);
    // Not retried after a failure either, as TestsOf does not retry a person's.
    for (CIxoPerson* member : unread) {
        // Looks idle but creates the entry of a member without tests. Otherwise that member would
        // be read again at each pass over the group.
        cache[member->ID];
        // One read covered all these members, so a stop by a lock marks every one of them as
        // unread.
        MarkListRead<R>(member->ID, !lock.Stopped());
    }
}

void CIxoBDataManager::CacheTestsOfGroup(CIxoGroup& group) {
    AssertOwnerThread();
    // The records keep the person they were read for: the loaded group's own element.
    CIxoGroup* own = FindGroupById(group.ID);
    // A group that is not loaded or has no members returns before a transaction is opened.
    if (!own || own->Members.empty()) return;
    // Held across all test kinds, so that they are read within one transaction instead of one per
    // kind.
    const ReadTransaction reading(GetDatabase());
    // Calls CacheTestsOfMembers once for each cache in the tuple; the type of the cache selects
    // the test kind.
    std::apply([&](auto&... cache) { (CacheTestsOfMembers(*own, cache), ...); }, caches_);
}

// Gives a person's tests without letting the cache grow: with one scratch for a group of 50, only
// the current member's tests are held. The result lies either in the cache or in scratch, so
// scratch must outlive its use, and the next call with the same scratch ends it.
template <class R>
std::list<R>& CIxoBDataManager::TestsWithoutCaching(CIxoPerson* person, TestCache<R>& scratch) {
    AssertOwnerThread();
    const int key = person ? person->ID : 0;
    if (HoldsReadList<R>(key)) return Cache<R>().find(key)->second;
    // The records go before the person the caller read them for, so they keep
    // that one: looking up the group's own element walks the group's list,
    // once per member of a group compared.
    scratch.clear();
    ReadTests<R>({person}, scratch);
    return scratch[key];
}

// The template body is visible only here, so callers in other source files can link just the kinds
// instantiated below. Another kind needs its own line.
template std::list<CIxoAstrand>& CIxoBDataManager::TestsWithoutCaching(CIxoPerson*, TestCache<CIxoAstrand>&);
template std::list<CIxoPWC>& CIxoBDataManager::TestsWithoutCaching(CIxoPerson*, TestCache<CIxoPWC>&);
template std::list<CIxoWHO>& CIxoBDataManager::TestsWithoutCaching(CIxoPerson*, TestCache<CIxoWHO>&);
template std::list<CIxoYMCA>& CIxoBDataManager::TestsWithoutCaching(CIxoPerson*, TestCache<CIxoYMCA>&);
template std::list<CIxoRamp>& CIxoBDataManager::TestsWithoutCaching(CIxoPerson*, TestCache<CIxoRamp>&);

bool CIxoBDataManager::PersonStillStored(const CIxoPerson& person) {
    // There are three answers: stored, gone, or not known because the check itself failed. Only a
    // person known to be gone brings up this message, but in the last two cases the caller must
    // not store.
    const std::optional<bool> stored = IsPersonStored(person);
    if (stored && !*stored) {
        // A test stored now would point at no person: counted, but found by nobody.
        GetDatabase()->Prompts().ShowMessage(
            FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_TestPersonGone"),
                       {person.LastName, person.FirstName, GetDatabase()->GetPath()}));
    }
    return stored.value_or(false);
}

// Null means that the test must not be stored. Otherwise the result is the cached list to which
// the caller adds the new test after the insert.
template <class R>
std::list<R>* CIxoBDataManager::TestsOfStoredPerson(CIxoPerson& person) {
    // Read before the store, so that the entry holds the older stored tests too.
    return PersonStillStored(person) ? &TestsOf<R>(&person) : nullptr;
}

void CIxoBDataManager::ConnectionReplaced() {
    // The counts were read on the connection that went: its own change count
    // and its view of other programs' commits mean nothing on the new one.
    storedTestCounts_.Clear();
}

template <class R>
bool CIxoBDataManager::StoreTest(R* test, bool reverseSamples) {
    if (!test || !test->Person) return false;
    // Filled by the callback below. It is dereferenced after a successful insert, so InsertTest
    // may report success only after it ran the callback and got true.
    std::list<R>* tests = nullptr;
    // The cached list is read here, ahead of the new row. Read after it, the list would already
    // contain the test, and the push_back below would show it twice.
    const auto personStored = [&] { return (tests = TestsOfStoredPerson<R>(*test->Person)) != nullptr; };
    if (!CtrlOf<R>().InsertTest(*test, reverseSamples, personStored)) return false;
    tests->push_back(CacheableCopy(*test));
    // The caller's test may point to a copy of the person. The cached record is set to the group's
    // own element, which is there as long as the group is loaded.
    if (CIxoPerson* own = OwnPerson(*test->Person)) tests->back().Person = own;
    return true;
}

// Without an entry for the person there is nothing to remove; a list not read yet will come from
// the file without the deleted test.
template <class R>
void CIxoBDataManager::Uncache(const R* test, int personId) {
    auto entry = Cache<R>().find(personId);
    if (entry == Cache<R>().end()) return;
    std::list<R>& tests = entry->second;
    // The address is tried first, for callers that pass the cached element itself. A caller with
    // its own copy is served by the ID in the next line.
    auto it = std::find_if(tests.begin(), tests.end(), [&](const R& t) { return &t == test; });
    if (it == tests.end()) it = std::find_if(tests.begin(), tests.end(), [&](const R& t) { return t.ID == test->ID; });
    if (it != tests.end()) tests.erase(it);
}

template <class R>
bool CIxoBDataManager::DeleteTest(R* test) {
    AssertOwnerThread();
    if (!test) return false;
    // Attachments name their test by its Created time and this table name, so both are needed to
    // collect them.
    const std::string table = TestKindOf<R>::table;
    std::vector<TestTag> tags;
    std::vector<TestSignal> signals;
    // Without the list of attachments they would outlive the test.
    if (!GetTestTags(tags, test->Created, table) || !GetTestSignals(signals, test->Created, table)) return false;
    // The attachments go before the test. A failure on the way returns with the test's row still
    // in place, so that the test can still be found and deleted by another call.
    for (TestTag& tag : tags)
        if (!tagCtrl->Delete(tag)) return false;
    for (TestSignal& signal : signals)
        if (!signalsCtrl->Delete(signal)) return false;
    if (!CtrlOf<R>().Delete(*test)) return false;
    // May destroy the very object that test points to, when it is the cached element. Callers must
    // not use the pointer after true.
    Uncache(test, PersonIdOf(*test));
    return true;
}

// Cached records come without their samples, and this fills them in for the one test about to be
// opened.
template <class R>
bool CIxoBDataManager::LoadLists(R& test) {
    // A test without samples is read again at every opening: never append twice.
    test.Data.clear();
    test.BorgScale.clear();
    test.WorkloadInfo.clear();
    return CtrlOf<R>().LoadTestData(test);
}

template <class R>
bool CIxoBDataManager::TestExists(R& test) {
    // The Zorq control names its check differently. For all kinds the person is passed by ID, with
    // 0 for none.
    if constexpr (std::is_same_v<R, CIxoTesvalZorqTest>) return zorqTestCtrl->Exists(test, PersonIdOf(test));
    else return CtrlOf<R>().TestExists(test, PersonIdOf(test));
}

// An empty result means that a lock prevented the count, which callers must keep apart from a
// count of 0. A null group stands for the whole file.
template <class R>
std::optional<int> CIxoBDataManager::CountTests(CIxoGroup* group) {
    CaIxoDatabase* db = GetDatabase();
    // Created before the first read, so that it covers everything the function reads, down to the
    // last check at the end.
    const CaIxoDatabase::LockStopCheck lock(db);
    if (!group) {
        const int count = CtrlOf<R>().CountTests();
        if (lock.Stopped()) return std::nullopt;
        return count;
    }
    // A read list counts as the person's view shows it; the others are counted
    // instead of a read of every member's list.
    std::vector<int> unread;
    for (CIxoPerson& member : group->Members)
        if (!HoldsReadList<R>(member.ID)) unread.push_back(member.ID);
    // Null after the block below means either that nobody had to be counted or that the count
    // failed for another reason than a lock. In the first case no member reaches the branch that
    // asks for it.
    const TestCountsByPerson::Counts* stored = nullptr;
    if (!unread.empty()) {
        // Under one shared lock, not one taken and checked for every member.
        ReadTransaction read(db);
        // One call fetches the counts of all unread members. The handle goes along because the
        // remembered counts hold for one connection only, which is also why ConnectionReplaced
        // clears them.
        stored = storedTestCounts_.Of(db ? db->GetHandle() : nullptr, TestKindOf<R>::table, unread);
        if (stored) {
            db->FileSeenFree();
        } else if (lock.Stopped()) {
            // Told once, in a read's words; a read of each member's list
            // instead would wait for the lock once more for every member.
            db->ShowLastError();
            return std::nullopt;
        }
    }
    // Suppose the first member has a read list of 4 tests, the second a stored count of 2 and the
    // third no count at all: the sum is 6, since a member missing from the counts adds nothing.
    int count = 0;
    for (CIxoPerson& member : group->Members) {
        if (HoldsReadList<R>(member.ID))
            count += static_cast<int>(Cache<R>().find(member.ID)->second.size());
        else if (!stored)
            count += static_cast<int>(TestsOf<R>(&member).size());
        else if (auto counted = stored->find(member.ID); counted != stored->end())
            count += counted->second;
    }
    // Asked again because the lists read in the loop can be stopped as well. A sum with such a gap
    // is not given out as a count.
    if (lock.Stopped()) return std::nullopt;
    return count;
}

// Turns the kind, known only at run time, into the record type that HoldsReadList needs. It looks
// at the cache alone and reads nothing.
bool CIxoBDataManager::TestsCached(TestKind kind, const CIxoPerson& person) {
    return WithRecordOf(
        kind, [&](auto record) { return HoldsReadList<typename decltype(record)::type>(person.ID); });
}

CIxoPerson* CIxoBDataManager::OwnPerson(const CIxoPerson& person) {
    // Pointers are only compared: a caller's copy may name a group of an earlier load.
    for (CIxoGroup& g : groups_)
        if (&g == person.Group) {
            // The person is looked up first in the group it names. If it is not there, the search
            // ends at once, as no other group has this address, and all groups are searched by ID.
            if (CIxoPerson* own = FindById(g.Members, person.ID)) return own;
            break;
        }
    return FindPersonById(person.ID);
}

// ---- storing and deleting ----

bool CIxoBDataManager::AddAstrandTest(CIxoAstrand* t, bool reverse) { return StoreTest(t, reverse); }
bool CIxoBDataManager::AddCustomTest(CIxoCustom* t, bool reverse) { return StoreTest(t, reverse); }
bool CIxoBDataManager::AddManualTest(CIxoManual* t, bool reverse) { return StoreTest(t, reverse); }
bool CIxoBDataManager::AddPWCTest(CIxoPWC* t, bool reverse) { return StoreTest(t, reverse); }
bool CIxoBDataManager::AddWHOTest(CIxoWHO* t, bool reverse) { return StoreTest(t, reverse); }
bool CIxoBDataManager::AddYMCATest(CIxoYMCA* t, bool reverse) { return StoreTest(t, reverse); }
bool CIxoBDataManager::AddRampTest(CIxoRamp* t, bool reverse) { return StoreTest(t, reverse); }

// Returns the cached element, not the caller's object, or null when nothing was stored. The test
// and its bouts are written under one savepoint.
CIxoTesvalZorqTest* CIxoBDataManager::AddZorqTest(CIxoTesvalZorqTest* test) {
    AssertOwnerThread();
    if (!test || !test->Person) return nullptr;
    // The insert may change both values in the caller's test. They are kept to put them back when
    // a later step fails, so that the test does not carry the ID of a row that was not kept.
    const int32_t id = test->ID;
    const double created = test->Created;
    // A test row without its bouts would be an empty test.
    Savepoint all(*GetDatabase(), "StoreZorqTest");
    // The person is checked and the cached list read before the insert, for the same reasons as in
    // StoreTest.
    std::list<CIxoTesvalZorqTest>* tests =
        all.Begun() ? TestsOfStoredPerson<CIxoTesvalZorqTest>(*test->Person) : nullptr;
    bool stored = tests && zorqTestCtrl->Insert(*test);
    // The test hands out its bouts one after another from its own position, so the loop must start
    // with GetFirstBout. The first failed insert ends it.
    for (auto* bout = stored ? test->GetFirstBout() : nullptr; bout && stored; bout = test->GetNextBout())
        stored = zorqBoutCtrl->Insert(*bout);
    // A failed commit counts like a failed write: the cache is not touched and the caller gets
    // null.
    if (!stored || !all.Commit()) {
        test->ID = id;
        test->Created = created;
        return nullptr;
    }
    // As a read of the file gives it; LoadZorqBouts reads the bouts.
    tests->push_back(*test);
    // LoadZorqBouts reads from the file only when a test holds no bouts, so the cached copy must
    // begin empty.
    tests->back().ClearBouts();
    return &tests->back();
}

// Writes the content of test over the row of stored. After success the caller's test keeps the
// stored ID and time; after a failure it has its own back and stored is unchanged.
bool CIxoBDataManager::ReplaceZorqTest(CIxoTesvalZorqTest& stored, CIxoTesvalZorqTest& test) {
    AssertOwnerThread();
    const int32_t id = test.ID;
    const double created = test.Created;
    // The update finds its row by this ID, so test has to take it over before anything is written.
    test.ID = stored.ID;
    test.Created = stored.Created;
    // Deleting and adding anew would change the ID an open analysis holds, and
    // lose the earlier store when the add fails.
    Savepoint all(*GetDatabase(), "ReplaceZorqTest");
    // A bout that knows nothing but its test; it tells the delete below whose bouts to remove.
    CIxoTesvalZorqBout ofTest(&stored);
    // The chain stops at the first failure. The old bouts have to go before the loop inserts the
    // new ones, or the delete would take those too.
    bool written = all.Begun() && stored.Person && PersonStillStored(*stored.Person) &&
                   zorqBoutCtrl->Delete(ofTest) && zorqTestCtrl->Update(test);
    for (auto* bout = written ? test.GetFirstBout() : nullptr; bout && written; bout = test.GetNextBout())
        written = zorqBoutCtrl->Insert(*bout);
    if (!written || !all.Commit()) {
        test.ID = id;
        test.Created = created;
        return false;
    }
    // The assignment copies the Person pointer as well, and that may lead to the caller's copy.
    // The earlier pointer is put back, while stored keeps its address for those who hold it.
    CIxoPerson* person = stored.Person;
    stored = test;
    stored.Person = person;
    stored.ClearBouts();
    return true;
}

bool CIxoBDataManager::UpdateRampTest(CIxoRamp* test) {
    if (!test || !rampCtrl->Update(*test)) return false;
    // A person whose ramp tests are not cached needs no refresh: the row is written and the result
    // is true.
    auto entry = Cache<CIxoRamp>().find(PersonIdOf(*test));
    if (entry == Cache<CIxoRamp>().end()) return true;
    // The cached test takes over the maximum heart rate and nothing else; its other fields stay as
    // they were read.
    if (CIxoRamp* cached = FindById(entry->second, test->ID)) cached->SetMaxHeartRate(test->MaxHeartRate);
    return true;
}

bool CIxoBDataManager::DeleteAstrandTest(CIxoAstrand* t) { return DeleteTest(t); }
bool CIxoBDataManager::DeleteCustomTest(CIxoCustom* t) { return DeleteTest(t); }
bool CIxoBDataManager::DeleteManualTest(CIxoManual* t) { return DeleteTest(t); }
bool CIxoBDataManager::DeletePWCTest(CIxoPWC* t) { return DeleteTest(t); }
bool CIxoBDataManager::DeleteWHOTest(CIxoWHO* t) { return DeleteTest(t); }
bool CIxoBDataManager::DeleteYMCATest(CIxoYMCA* t) { return DeleteTest(t); }
bool CIxoBDataManager::DeleteRampTest(CIxoRamp* t) { return DeleteTest(t); }

// Anaerobic tests have no tags or signals.
template <>
bool CIxoBDataManager::DeleteTest(CIxoTesvalZorqTest* test) {
    AssertOwnerThread();
    if (!test) return false;
    Savepoint all(*GetDatabase(), "DeleteZorqTest");
    // As in ReplaceZorqTest, this bout only says which test's bouts are meant.
    CIxoTesvalZorqBout ofTest(test);
    // Bouts and test go under one savepoint. The cache is cleared only after the commit, so a
    // failed delete leaves the test in the person's list.
    if (!all.Begun() || !zorqBoutCtrl->Delete(ofTest) || !zorqTestCtrl->Delete(*test) || !all.Commit()) return false;
    Uncache(test, PersonIdOf(*test));
    return true;
}

bool CIxoBDataManager::DeleteZorqTest(CIxoTesvalZorqTest* t) { return DeleteTest(t); }

// Works in two parts: first it makes sure that no other program keeps tests of this person, then
// it deletes the kinds one by one. A refusal in the first part comes before any test is deleted.
bool CIxoBDataManager::DeleteTestsOfPerson(CIxoPerson* person) {
    AssertOwnerThread();
    if (!person) return false;
    std::vector<CIxoTestref> refs;
    if (!testrefCtrl->LoadAll(refs)) return false;
    // References to tables that are no longer there are dropped first, so that they cannot hold up
    // the deletion through a check that must fail.
    testrefCtrl->PruneMissingTables(refs);
    for (const CIxoTestref& ref : refs) {
        // This program's own tests are no obstacle, as the second part deletes them.
        if (ref.Software == kSoftwareName) continue;
        switch (testrefCtrl->HasTestsOfPerson(ref, *person)) {
            case CIxoTestrefDataCtrl::TestsOfPerson::None: continue;
            // Not knowing is treated like a yes: the person may still have tests elsewhere, so
            // nothing is deleted. Unlike in the next case, no message is shown here.
            case CIxoTestrefDataCtrl::TestsOfPerson::CheckFailed: return false;
            case CIxoTestrefDataCtrl::TestsOfPerson::Some:
                GetDatabase()->Prompts().ShowMessage(
                    FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_TestsInAnotherSoftware"),
                               {person->LastName, person->FirstName, ref.Software}));
                return false;
        }
    }
    for (TestKind kind : TestKindOrder::kDeletePerson) {
        const bool deleted = WithRecordOf(kind, [&](auto record) {
            using R = typename decltype(record)::type;
            // A reference to the cached entry itself. The deletes and the fresh read below work on
            // the same entry, so the list seen here follows them.
            std::list<R>& tests = TestsOf<R>(person);
            // The cached list can miss stored tests (its read failed, or another
            // session stored one since): the person's row may go only when a
            // fresh read finds none left, or the tests would stay without a person.
            for (int pass = 0; pass < 2; ++pass) {
                // The loop moves on because DeleteTest takes the deleted element out of this same
                // list through Uncache.
                while (!tests.empty())
                    if (!DeleteTest(&tests.front())) return false;
                if (!ReadTests<R>({person}, Cache<R>())) return false;
                if (tests.empty()) return true;
            }
            return false;
        });
        if (!deleted) return false;
    }
    // Person IDs are given again: a later person must not find these entries.
    std::apply([&](auto&... cache) { (cache.erase(person->ID), ...); }, caches_);
    // The marks go together with the entries, so that no state of this person is left under the
    // ID.
    for (std::set<int>& unread : unreadLists_) unread.erase(person->ID);
    return true;
}

// ---- tags, signals, settings, heart-rate factors ----

void CIxoBDataManager::AddTags(std::vector<TestTag> tags) {
    for (TestTag& tag : tags) tagCtrl->Insert(tag);
}
// The tag is a copy, so the result is the caller's only way to learn the new ID. Zero means that
// it was not stored.
int32_t CIxoBDataManager::AddTag(TestTag tag) { return tagCtrl->Insert(tag) ? tag.ID : 0; }

// Tags of the given table are appended, so callers who want only this test's tags pass an empty
// vector. After a failed read the list can be incomplete, and DeleteTest refuses to go on then.
bool CIxoBDataManager::GetTestTags(std::vector<TestTag>& tags, double testCreated, const std::string& tableName) {
    std::vector<TestTag> read;
    const bool ok = tagCtrl->LoadTagsOfTest(read, testCreated);
    KeepTable(read, tableName, tags);
    return ok;
}

bool CIxoBDataManager::GetTestSignals(std::vector<TestSignal>& signals, double testCreated,
                                      const std::string& tableName) {
    std::vector<TestSignal> read;
    const bool ok = signalsCtrl->LoadSignalsOfTest(read, testCreated);
    KeepTable(read, tableName, signals);
    return ok;
}

bool CIxoBDataManager::GetAllTags(std::vector<TestTag>& tags) { return tagCtrl->LoadAllTags(tags); }
bool CIxoBDataManager::GetAllSignals(std::vector<TestSignal>& signals) { return signalsCtrl->LoadAllSignals(signals); }
bool CIxoBDataManager::DeleteTag(TestTag tag) { return tagCtrl->Delete(tag); }
bool CIxoBDataManager::AddSignal(TestSignal signal) { return signalsCtrl->Insert(signal); }
bool CIxoBDataManager::DeleteSignal(TestSignal signal) { return signalsCtrl->Delete(signal); }
bool CIxoBDataManager::TagExists(const TestTag& tag) { return tagCtrl->TagExists(tag); }
bool CIxoBDataManager::SignalExists(const TestSignal& signal) { return signalsCtrl->SignalExists(signal); }

bool CIxoBDataManager::AddTestSettings(CIxoTestSettings* s) { return s && testSettingsCtrl->Insert(*s); }
bool CIxoBDataManager::UpdateTestSettings(CIxoTestSettings* s) { return s && testSettingsCtrl->Update(*s); }

bool CIxoBDataManager::GetTestSettings(CIxoTestSettings* s) {
    if (!s) return false;
    const bool found = testSettingsCtrl->LoadSettingsOfPerson(*s);
    // Set in both cases, so an object used again does not keep the mark of an earlier read.
    s->SetStored(found);
    return found;
}

bool CIxoBDataManager::TestSettingsExist(const CIxoTestSettings& s) { return testSettingsCtrl->TestSettingsExist(s); }
bool CIxoBDataManager::AddZorqTestSettings(CIxoTesvalZorqTestSettings* s) { return s && zorqTestSettingsCtrl->Insert(*s); }
bool CIxoBDataManager::GetZorqTestSettings(CIxoTesvalZorqTestSettings& s) {
    return zorqTestSettingsCtrl->ReadSettingsOfPerson(s);
}
bool CIxoBDataManager::UpdateZorqTestSettings(CIxoTesvalZorqTestSettings& s) { return zorqTestSettingsCtrl->Update(s); }
bool CIxoBDataManager::ZorqTestSettingsExist(const CIxoTesvalZorqTestSettings& s) {
    return zorqTestSettingsCtrl->Exists(s);
}
bool CIxoBDataManager::GetHrFactor(int maxHr, int& age, double& factor) {
    return hrFactorCtrl->Lookup(maxHr, age, factor);
}

// ---- reading ----

std::list<CIxoAstrand>& CIxoBDataManager::GetAstrandTests(CIxoPerson* p) { return TestsOf<CIxoAstrand>(p); }
// These functions return the cache's own list and not a copy, so a test stored or deleted later
// for the person changes what the caller holds.
std::list<CIxoCustom>& CIxoBDataManager::GetCustomTests(CIxoPerson* p) { return TestsOf<CIxoCustom>(p); }
std::list<CIxoManual>& CIxoBDataManager::GetManualTests(CIxoPerson* p) { return TestsOf<CIxoManual>(p); }
std::list<CIxoPWC>& CIxoBDataManager::GetPWCTests(CIxoPerson* p) { return TestsOf<CIxoPWC>(p); }
std::list<CIxoWHO>& CIxoBDataManager::GetWHOTests(CIxoPerson* p) { return TestsOf<CIxoWHO>(p); }
std::list<CIxoYMCA>& CIxoBDataManager::GetYMCATests(CIxoPerson* p) { return TestsOf<CIxoYMCA>(p); }
std::list<CIxoRamp>& CIxoBDataManager::GetRampTests(CIxoPerson* p) { return TestsOf<CIxoRamp>(p); }
std::list<CIxoTesvalZorqTest>& CIxoBDataManager::GetZorqTests(CIxoPerson* p) { return TestsOf<CIxoTesvalZorqTest>(p); }

bool CIxoBDataManager::LoadAstrandTestData(CIxoAstrand& t) { return LoadLists(t); }
bool CIxoBDataManager::LoadCustomTestData(CIxoCustom& t) { return LoadLists(t); }
bool CIxoBDataManager::LoadManualTestData(CIxoManual& t) { return LoadLists(t); }
bool CIxoBDataManager::LoadPWCTestData(CIxoPWC& t) { return LoadLists(t); }
bool CIxoBDataManager::LoadWHOTestData(CIxoWHO& t) { return LoadLists(t); }
bool CIxoBDataManager::LoadYMCATestData(CIxoYMCA& t) { return LoadLists(t); }
bool CIxoBDataManager::LoadRampTestData(CIxoRamp& t) { return LoadLists(t); }

// A test that already has bouts reports their number without reading. After a read the result is 1
// for success and 0 for failure, so only zero or not zero means the same in both cases.
int CIxoBDataManager::LoadZorqBouts(CIxoTesvalZorqTest& test) {
    if (test.BoutCount() > 0) return static_cast<int>(test.BoutCount());
    return zorqBoutCtrl->ReadBoutsOfTest(test) ? 1 : 0;
}

bool CIxoBDataManager::LoadZorqBoutsOfPerson(CIxoPerson* person) {
    if (!person) return false;
    // Collects the tests still without bouts, to fetch them in one read. The pointers hold because
    // the elements of a list do not move.
    std::vector<CIxoTesvalZorqTest*> withoutBouts;
    for (CIxoTesvalZorqTest& test : TestsOf<CIxoTesvalZorqTest>(person))
        if (test.BoutCount() == 0) withoutBouts.push_back(&test);
    // With nothing to fetch the answer is true and the file is not touched.
    return withoutBouts.empty() || zorqBoutCtrl->ReadBoutsOfTests(withoutBouts, person->ID);
}

bool CIxoBDataManager::AstrandTestExists(CIxoAstrand& t) { return TestExists(t); }
bool CIxoBDataManager::CustomTestExists(CIxoCustom& t) { return TestExists(t); }
bool CIxoBDataManager::ManualTestExists(CIxoManual& t) { return TestExists(t); }
bool CIxoBDataManager::PWCTestExists(CIxoPWC& t) { return TestExists(t); }
bool CIxoBDataManager::WHOTestExists(CIxoWHO& t) { return TestExists(t); }
bool CIxoBDataManager::YMCATestExists(CIxoYMCA& t) { return TestExists(t); }
bool CIxoBDataManager::RampTestExists(CIxoRamp& t) { return TestExists(t); }
bool CIxoBDataManager::ZorqTestExists(CIxoTesvalZorqTest& t) { return TestExists(t); }

std::optional<int> CIxoBDataManager::CountAstrandTests(CIxoGroup* g) { return CountTests<CIxoAstrand>(g); }
std::optional<int> CIxoBDataManager::CountCustomTests(CIxoGroup* g) { return CountTests<CIxoCustom>(g); }
std::optional<int> CIxoBDataManager::CountManualTests(CIxoGroup* g) { return CountTests<CIxoManual>(g); }
std::optional<int> CIxoBDataManager::CountPWCTests(CIxoGroup* g) { return CountTests<CIxoPWC>(g); }
std::optional<int> CIxoBDataManager::CountWHOTests(CIxoGroup* g) { return CountTests<CIxoWHO>(g); }
std::optional<int> CIxoBDataManager::CountYMCATests(CIxoGroup* g) { return CountTests<CIxoYMCA>(g); }
std::optional<int> CIxoBDataManager::CountZorqTests(CIxoGroup* g) {
    return CountTests<CIxoTesvalZorqTest>(g);
}
std::optional<int> CIxoBDataManager::CountRampTests(CIxoGroup* g) { return CountTests<CIxoRamp>(g); }

// Adds up the stored rows of all kinds in kCountAll, leaving the cached lists aside. There is no
// lock check here as in CountTests, so the result has no way to say that a count was stopped.
int CIxoBDataManager::CountAllTests() {
    int count = 0;
    for (TestKind kind : TestKindOrder::kCountAll)
        count += WithRecordOf(kind, [&](auto record) { return CtrlOf<typename decltype(record)::type>().CountTests(); });
    return count;
}

CIxoBaseTest* CIxoBDataManager::FindTest(TestKind kind, int personId, int testId) {
    CIxoPerson* person = FindPersonById(personId);
    // The kind is checked because it can come from a stored number, as in GetTestOfLastUsedObject,
    // and WithRecordOf needs a real one.
    if (!person || !IsTestKind(static_cast<int>(kind))) return nullptr;
    // The return type is spelled out because the lambda is built once per record type, and those
    // versions would otherwise return different pointer types. The result points into the cache,
    // which is filled if needed.
    return WithRecordOf(kind, [&](auto record) -> CIxoBaseTest* {
        return FindById(TestsOf<typename decltype(record)::type>(person), testId);
    });
}

// ---- importing from the old database ----

namespace {

// Rows of the person whose blob in `field` could not be read: tests that come without their samples.
int LostBlobs(const OldTable& table, const char* personField, const std::string& personId,
              const char* field) {
    // A table without this field has no samples to lose, so it counts as 0 and not as an error.
    if (!table.HasField(field)) return 0;
    int lost = 0;
    for (int r : table.RowsWhere(personField, personId)) lost += table.IsLostBlob(r, field) ? 1 : 0;
    return lost;
}

void ReportLostSamples(const CBaseIxoDataManager::ImportHooks& hooks, const OldTable& table,
                       const CIxoPerson& person, int lost) {
    // Nothing is reported for a person whose samples all came through.
    if (lost > 0 && hooks.problem)
        hooks.problem(
            OldImportProblem::WithoutSamples(table.Name(), person.FirstName + " " + person.LastName, lost));
}

}  // namespace

// Imported tests go to the table only: the caller reloads the manager afterwards.
template <class R>
void CIxoBDataManager::ImportOldTestsOf(OldTableSet& tables, CIxoPerson& person,
                                        std::list<CIxoCustomProtocol>& oldProtocols, const ImportHooks& hooks,
                                        DamagedOldTests& damaged) {
    tables.Read(CaIxoTestDataCtrl<R>::OldTableName(), [&](const OldTable& table) {
        std::list<R> tests;
        std::vector<int> damagedRows;
        // False is passed on to the table set and ends the work on this table for the person
        // before anything of it is stored.
        if (!CaIxoTestDataCtrl<R>::ImportOldTests(table, person, oldProtocols, tests, &damagedRows))
            return false;
        // TestExists keeps a repeated import from storing a test twice. The insert goes straight
        // to the control, past StoreTest, so neither the person check nor the cache takes part.
        for (R& test : tests)
            if (!ImportWritesRefused() && !TestExists(test)) CtrlOf<R>().InsertTest(test, true);
        // Counts over all old rows of the person, including those of tests that were already in
        // the file and not stored again.
        ReportLostSamples(hooks, table, person, LostBlobs(table, "ID", person.OldID, "DataFile"));
        // The rows are collected under the table's name across all persons and reported together
        // by ReportTestsLeftBehind at the end of the import.
        for (int r : damagedRows)
            damaged[CaIxoTestDataCtrl<R>::OldTableName()].push_back(
                OldTestRowName(table, r, "ID", "Created"));
        return true;
    });
}

void CIxoBDataManager::ImportOldTestsOfPerson(OldTableSet& tables, CIxoPerson& person,
                                              std::list<CIxoCustomProtocol>& oldProtocols,
                                              const ImportHooks& hooks, DamagedOldTests& damaged) {
    // The six kinds share one template and differ only in their record type. Ramp tests have no
    // step here.
    ImportOldTestsOf<CIxoAstrand>(tables, person, oldProtocols, hooks, damaged);
    ImportOldTestsOf<CIxoWHO>(tables, person, oldProtocols, hooks, damaged);
    ImportOldTestsOf<CIxoYMCA>(tables, person, oldProtocols, hooks, damaged);
    ImportOldTestsOf<CIxoPWC>(tables, person, oldProtocols, hooks, damaged);
    ImportOldTestsOf<CIxoManual>(tables, person, oldProtocols, hooks, damaged);
    ImportOldTestsOf<CIxoCustom>(tables, person, oldProtocols, hooks, damaged);
    // This table has its own field names and its own reader, so it is handled apart, though in the
    // same order: convert, store what is new, report lost samples, note damaged rows.
    tables.Read("WatTable", [&](const OldTable& table) {
        std::list<CIxoTesvalZorqTest> tests;
        std::vector<int> damagedRows;
        if (!CIxoTesvalZorqTestDataCtrl::ImportParadoxTests(table, person, tests, &damagedRows)) return false;
        for (CIxoTesvalZorqTest& test : tests)
            if (!ImportWritesRefused() && !TestExists(test)) zorqTestCtrl->Insert(test);
        ReportLostSamples(hooks, table, person, LostBlobs(table, "PersonID", person.OldID, "FlywheelLog"));
        // The key must be the same text as the last entry in the table list of
        // ReportTestsLeftBehind, or these rows would not be found there.
        for (int r : damagedRows) damaged["WatTable"].push_back(OldTestRowName(table, r, "TestID", "DateTime"));
        return true;
    });
}
