#pragma once
// The one object through which the program reaches its database: it builds
// and upgrades every table, registers the program in the tables that the
// family's programs share, and keeps each person's stored tests and the
// protocols in memory.
//
// Records handed out live in the manager: a pointer to a cached test stays
// valid until that test is deleted or the manager reloads (SetDatabase, Reload).
// Keep IDs across a reload and resolve them again (FindTest, FindPersonById).
// Used from the thread that built it only.
#include <array>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/BaseIxoDataManager.h"
#include "data/IxoLastObject.h"
#include "data/IxoProtocols.h"
#include "data/IxoTestSettings.h"
#include "data/IxoTests.h"
#include "data/TestCache.h"
#include "data/TestCountsByPerson.h"
#include "data/TestKind.h"
#include "data/TestSignal.h"
#include "data/TestTag.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"
#include "data/anaerobic/IxoTesvalZorqTestSettings.h"

// The tables, known to the manager's own sources only (data/IxoBDataManagerTables.h).
class CIxoAstrandDataCtrl;
class CIxoCustomDataCtrl;
class CIxoHrFactorDataCtrl;
class CIxoLastObjectDataCtrl;
class CIxoManualDataCtrl;
class CIxoPWCDataCtrl;
class CIxoProtocolDataCtrl;
class CIxoRampDataCtrl;
class CIxoRampProtocolDataCtrl;
class CIxoSignalsDataCtrl;
class CIxoTagDataCtrl;
class CIxoTestSettingsDataCtrl;
class CIxoTestrefDataCtrl;
class CIxoTesvalZorqBoutDataCtrl;
class CIxoTesvalZorqTestDataCtrl;
class CIxoTesvalZorqTestSettingsDataCtrl;
class CIxoVersionDataCtrl;
class CIxoWHODataCtrl;
class CIxoYMCADataCtrl;
class CIxoZorqProtocolDataCtrl;
class OldTableSet;

class CIxoBDataManager : public CBaseIxoDataManager {
public:
    // How this program names itself in the shared tables.
    static constexpr const char* kSoftwareName = "Tesval R60E Software";

    // No database: usable once SetDatabase has run.
    CIxoBDataManager();
    // Over an opened database (taken over); runs Init.
    explicit CIxoBDataManager(std::unique_ptr<CaIxoDatabase> database);
    ~CIxoBDataManager() override;

    // Refuses, deleting nothing, when a table of another program holds tests
    // of the person, or when that cannot be checked.
    bool DeleteTestsOfPerson(CIxoPerson* person) override;
    // Old tests left behind because their samples or lists do not check out,
    // each named by its old ID and time, by old table.
    using DamagedOldTests = std::map<std::string, std::vector<std::string>>;
    // Stores what the old database holds beyond groups and persons and is not
    // stored yet: custom protocols, tags, signals, each person's settings (for a
    // person without settings) and tests. Always 1.
    int ImportTests(OldTableReader& reader, const std::string& oldFolder, std::list<CIxoGroup>& oldGroups,
                    const ImportHooks& hooks, int oldPersonCount,
                    const ImportCandidates& candidates) override;
    // Builds every table, registers the program, upgrades older tables, empties
    // the caches and reloads the protocol lists. False, reported once, when the
    // file cannot be written (locked, read-only, damaged): the caches and lists
    // stay empty and nothing else is tried. Protocol lists that another
    // program's lock kept from being read leave the load incomplete.
    bool Init() override;
    int CountAllTests() override;
    // Begins the transaction an open runs in. A file that opening changes (a
    // table, column, index or registration of this program missing) gets the
    // write lock first, as Init's writes need it; any other file gets a plain
    // transaction, which takes only the shared lock of its first read, so that
    // another program's reading or writing does not hold the open up. False,
    // with no transaction open, when it could not begin.
    static bool BeginOpenTransaction(CaIxoDatabase& db);

    // ---- storing and deleting tests ----
    // The record takes its new ID, its Created (now, when it was 0) and, with
    // reverseSamples, its samples newest first; a copy without the samples,
    // Borg ratings and workloads is cached, as a read of the file gives it.
    // Neither these nor the anaerobic stores below store a test whose person's
    // row is no longer in the file (another program deleted the person): the
    // user is told, the person named, and the store fails.
    bool AddAstrandTest(CIxoAstrand* test, bool reverseSamples);
    bool AddCustomTest(CIxoCustom* test, bool reverseSamples);
    bool AddManualTest(CIxoManual* test, bool reverseSamples);
    bool AddPWCTest(CIxoPWC* test, bool reverseSamples);
    bool AddWHOTest(CIxoWHO* test, bool reverseSamples);
    bool AddYMCATest(CIxoYMCA* test, bool reverseSamples);
    bool AddRampTest(CIxoRamp* test, bool reverseSamples);
    // Stores the test and its bouts, all or nothing; the cached copy (without
    // the bouts, which LoadZorqBouts reads), or null.
    CIxoTesvalZorqTest* AddZorqTest(CIxoTesvalZorqTest* test);
    // Stores `test` in place of the cached `stored` (ID and Created kept, its
    // bouts replacing the stored ones), all or nothing: a failure keeps the
    // earlier store, in the file and in the cache. The test takes the ID and
    // Created of `stored`.
    bool ReplaceZorqTest(CIxoTesvalZorqTest& stored, CIxoTesvalZorqTest& test);
    // Writes MaxHeartRate only, into the row and the cached copy.
    bool UpdateRampTest(CIxoRamp* test);
    // With the test's tags and signals (those of its Created time and table).
    bool DeleteAstrandTest(CIxoAstrand* test);
    bool DeleteCustomTest(CIxoCustom* test);
    bool DeleteManualTest(CIxoManual* test);
    bool DeletePWCTest(CIxoPWC* test);
    bool DeleteWHOTest(CIxoWHO* test);
    bool DeleteYMCATest(CIxoYMCA* test);
    bool DeleteRampTest(CIxoRamp* test);
    // With its bouts, all or nothing.
    bool DeleteZorqTest(CIxoTesvalZorqTest* test);

    // ---- tags, signals, settings, heart-rate factors ----
    void AddTags(std::vector<TestTag> tags);
    // The ID the tag was stored under; 0 when it was not stored.
    int32_t AddTag(TestTag tag);
    // Append the attachments of the test of that Created time in that table.
    bool GetTestTags(std::vector<TestTag>& tags, double testCreated, const std::string& tableName);
    bool GetTestSignals(std::vector<TestSignal>& signals, double testCreated, const std::string& tableName);
    bool GetAllTags(std::vector<TestTag>& tags);
    bool GetAllSignals(std::vector<TestSignal>& signals);
    bool DeleteTag(TestTag tag);
    bool AddSignal(TestSignal signal);
    bool DeleteSignal(TestSignal signal);
    bool TagExists(const TestTag& tag);
    bool SignalExists(const TestSignal& signal);
    bool AddTestSettings(CIxoTestSettings* settings);
    bool UpdateTestSettings(CIxoTestSettings* settings);
    // Also sets the record's stored flag: whether the person has a row.
    bool GetTestSettings(CIxoTestSettings* settings);
    bool TestSettingsExist(const CIxoTestSettings& settings);
    bool AddZorqTestSettings(CIxoTesvalZorqTestSettings* settings);
    bool GetZorqTestSettings(CIxoTesvalZorqTestSettings& settings);
    bool UpdateZorqTestSettings(CIxoTesvalZorqTestSettings& settings);
    bool ZorqTestSettingsExist(const CIxoTesvalZorqTestSettings& settings);
    bool GetHrFactor(int maxHr, int& age, double& factor);

    // ---- reading tests ----
    // The person's cached tests, read once without their lists.
    std::list<CIxoAstrand>& GetAstrandTests(CIxoPerson* person);
    std::list<CIxoCustom>& GetCustomTests(CIxoPerson* person);
    std::list<CIxoManual>& GetManualTests(CIxoPerson* person);
    std::list<CIxoPWC>& GetPWCTests(CIxoPerson* person);
    std::list<CIxoWHO>& GetWHOTests(CIxoPerson* person);
    std::list<CIxoYMCA>& GetYMCATests(CIxoPerson* person);
    std::list<CIxoRamp>& GetRampTests(CIxoPerson* person);
    std::list<CIxoTesvalZorqTest>& GetZorqTests(CIxoPerson* person);
    // Reads the lists of every kind that the group's members have not had read
    // yet, as the Get…Tests above would read them, but each kind with one
    // statement for the whole group and all under one shared lock. `group` is
    // found among the loaded groups by its ID.
    void CacheTestsOfGroup(CIxoGroup& group);
    // Whether the person's tests of that kind are cached (read or stored since
    // the last load): the Get…Tests above then answer without reading the file.
    // A list that another program's lock kept from being read for a view
    // (CaIxoDatabase::ViewRead) is not: its entry stays, empty, for those who
    // hold it, and every call above reads it again until a read gets through.
    bool TestsCached(TestKind kind, const CIxoPerson& person);
    // The person's tests for a look that keeps nothing, such as a comparison of
    // a group's members: the cached list when there is one, otherwise read
    // into `scratch` (cleared first), which the caller drops before `person`
    // (the records read point at it); the cache stays as it was. For the
    // compared kinds: Åstrand, PWC, WHO, YMCA, incremental.
    template <class R>
    std::list<R>& TestsWithoutCaching(CIxoPerson* person, TestCache<R>& scratch);
    // Replace the record's samples, Borg ratings and workloads by the stored ones.
    bool LoadAstrandTestData(CIxoAstrand& test);
    bool LoadCustomTestData(CIxoCustom& test);
    bool LoadManualTestData(CIxoManual& test);
    bool LoadPWCTestData(CIxoPWC& test);
    bool LoadWHOTestData(CIxoWHO& test);
    bool LoadYMCATestData(CIxoYMCA& test);
    bool LoadRampTestData(CIxoRamp& test);
    // The number of bouts the test holds, or, when it holds none, whether reading them worked.
    int LoadZorqBouts(CIxoTesvalZorqTest& test);
    // LoadZorqBouts for each of the person's cached tests that holds none, in one read.
    bool LoadZorqBoutsOfPerson(CIxoPerson* person);
    // The same test is stored: equal person, Created, Supervisor and AdditionalInfo.
    bool AstrandTestExists(CIxoAstrand& test);
    bool CustomTestExists(CIxoCustom& test);
    bool ManualTestExists(CIxoManual& test);
    bool PWCTestExists(CIxoPWC& test);
    bool WHOTestExists(CIxoWHO& test);
    bool YMCATestExists(CIxoYMCA& test);
    bool RampTestExists(CIxoRamp& test);
    bool ZorqTestExists(CIxoTesvalZorqTest& test);
    // With a group: its members' cached tests; with null: every row of the
    // table. Nullopt where another program's lock kept a view read
    // (CaIxoDatabase::ViewRead) from counting them, which the read told.
    std::optional<int> CountAstrandTests(CIxoGroup* group);
    std::optional<int> CountCustomTests(CIxoGroup* group);
    std::optional<int> CountManualTests(CIxoGroup* group);
    std::optional<int> CountPWCTests(CIxoGroup* group);
    std::optional<int> CountWHOTests(CIxoGroup* group);
    std::optional<int> CountZorqTests(CIxoGroup* group);
    std::optional<int> CountYMCATests(CIxoGroup* group);
    std::optional<int> CountRampTests(CIxoGroup* group);
    // The cached test of that kind, person and ID (read on first use), or null.
    CIxoBaseTest* FindTest(TestKind kind, int personId, int testId);

    // ---- protocol lists, in Name order with later additions at the end ----
    std::list<CIxoCustomProtocol>& CustomProtocols() { return customProtocols_; }
    std::list<CIxoRampProtocol>& RampProtocols() { return rampProtocols_; }
    std::list<CIxoTesvalZorqProtocol>& ZorqProtocols() { return zorqProtocols_; }
    // Store the protocol (it takes its new ID) and list a copy.
    bool AddCustomProtocol(CIxoCustomProtocol& protocol);
    bool AddRampProtocol(CIxoRampProtocol& protocol);
    // A copy of the listed protocol, or a default one (ID 0) when it was not stored.
    CIxoTesvalZorqProtocol AddZorqProtocol(CIxoTesvalZorqProtocol& protocol);
    // `protocol` is an element of the list. Cached tests that used it get no protocol.
    bool DeleteCustomProtocol(CIxoCustomProtocol* protocol);
    bool DeleteRampProtocol(CIxoRampProtocol* protocol);
    bool DeleteZorqProtocol(CIxoTesvalZorqProtocol* protocol);
    // Rewrites the row of the protocol's ID and, once it is stored, the listed
    // protocol of that ID; a failed write changes neither.
    bool UpdateRampProtocol(const CIxoRampProtocol& protocol);
    bool UpdateZorqProtocol(const CIxoTesvalZorqProtocol& protocol);
    // A listed protocol of equal Name, Creator, AdditionalInfo, Mode and
    // Created gives its ID to `protocol`.
    bool FindCustomProtocol(CIxoCustomProtocol& protocol);
    bool FindRampProtocol(CIxoRampProtocol& protocol);
    // A stored protocol equal in every field but ID, Created and the brake
    // weights' values gives its ID to `protocol`.
    bool ZorqProtocolExists(CIxoTesvalZorqProtocol& protocol);
    int CountCustomTestsOfProtocol(CIxoCustomProtocol protocol);
    int CountRampTestsOfProtocol(const CIxoRampProtocol& protocol);
    int CountZorqTestsOfProtocol(const CIxoTesvalZorqProtocol& protocol);

    // ---- last-used objects, recent persons, lookups ----
    // Cached until the next Init.
    CIxoGroup* GetRecycleBinGroup();
    // Snapshots of the newest persons, newest first, valid until the next call.
    std::vector<CIxoPerson*> GetRecentPersons(int count);
    CIxoGroup* FindGroupById(int id);
    // In any loaded group, the recycle bin included.
    CIxoPerson* FindPersonById(int id);
    // The last-used entries are noted beside the command that asked for them
    // (CaIxoDatabase::BookkeepingWrites): another program's lock leaves one
    // out at once, without a word; false then.
    bool AddLastUsedTest(const CIxoBaseTest& test, TestKind kind);
    // False when the person is listed already.
    bool AddLastUsedPerson(const CIxoPerson& person);
    bool AddLastUsedComparison(std::vector<int32_t> ids, int referenceValue);
    // Newest first, valid until the next read of the type. Throws
    // std::out_of_range for a type outside 0-2.
    std::vector<CIxoLastObject*> GetLastUsedObjects(int objectType);
    // The cached test that a test object names, or null.
    CIxoBaseTest* GetTestOfLastUsedObject(const CIxoLastObject& object);
    bool DeleteLastUsedObject(CIxoLastObject& object);

private:
    template <class R>
    TestCache<R>& Cache() {
        return std::get<TestCache<R>>(caches_);
    }
    template <class R>
    auto& CtrlOf();
    // The person's list of R is cached and was read (not left unread by a lock).
    template <class R>
    bool HoldsReadList(int personId);
    template <class R>
    void MarkListRead(int personId, bool read);
    template <class R>
    bool ReadTests(const std::vector<CIxoPerson*>& persons, TestCache<R>& into);
    template <class R>
    void CacheTestsOfMembers(CIxoGroup& group, TestCache<R>& cache);
    template <class R>
    std::list<R>& TestsOf(CIxoPerson* person);
    template <class R>
    bool StoreTest(R* test, bool reverseSamples);
    // Forgets the per-person test counts read on the connection that went.
    void ConnectionReplaced() override;
    void ForgetAfterIncompleteLoad() override;
    // Empties every cache and list of records, those that point at the groups and persons loaded first.
    void ForgetLoadedRecords();
    void BuildControls(CaIxoDatabase* db);
    // The groups and persons, and the custom protocols an old one is found equal to.
    bool ReadImportCandidates(ImportCandidates& candidates) override;
    // Asked under a store's write lock, so that no other program can delete the
    // person before the test is written: whether the person's own row is in
    // the file, not one another program added under the person's ID since.
    // When it is gone the user is told, the person and the file named; a
    // question that failed is shown.
    bool PersonStillStored(const CIxoPerson& person);
    // The person's cached list of R, read once PersonStillStored; null otherwise.
    template <class R>
    std::list<R>* TestsOfStoredPerson(CIxoPerson& person);
    template <class R>
    bool DeleteTest(R* test);
    template <class R>
    bool LoadLists(R& test);
    template <class R>
    bool TestExists(R& test);
    template <class R>
    std::optional<int> CountTests(CIxoGroup* group);
    template <class R>
    void Uncache(const R* test, int personId);
    template <class R, class P>
    void ForgetProtocol(const P* protocol);
    template <class R>
    void ImportOldTestsOf(OldTableSet& tables, CIxoPerson& person,
                          std::list<CIxoCustomProtocol>& oldProtocols, const ImportHooks& hooks,
                          DamagedOldTests& damaged);
    void ImportOldTestsOfPerson(OldTableSet& tables, CIxoPerson& person,
                                std::list<CIxoCustomProtocol>& oldProtocols, const ImportHooks& hooks,
                                DamagedOldTests& damaged);
    void ImportOldSettingsOfPerson(OldTableSet& tables, CIxoPerson& person);

    // The loaded element for a person: FindPersonById, searching the person's own group first.
    CIxoPerson* OwnPerson(const CIxoPerson& person);
    void DeleteControls();
    void RegisterVersion();
    void RegisterTestTables();
    void AssertOwnerThread() const;

    std::unique_ptr<CIxoVersionDataCtrl> versionCtrl;
    std::unique_ptr<CIxoTestrefDataCtrl> testrefCtrl;
    std::unique_ptr<CIxoAstrandDataCtrl> astrandCtrl;
    std::unique_ptr<CIxoCustomDataCtrl> customCtrl;
    std::unique_ptr<CIxoProtocolDataCtrl> protocolCtrl;
    std::unique_ptr<CIxoManualDataCtrl> manualCtrl;
    std::unique_ptr<CIxoWHODataCtrl> whoCtrl;
    std::unique_ptr<CIxoYMCADataCtrl> ymcaCtrl;
    std::unique_ptr<CIxoPWCDataCtrl> pwcCtrl;
    std::unique_ptr<CIxoTagDataCtrl> tagCtrl;
    std::unique_ptr<CIxoTestSettingsDataCtrl> testSettingsCtrl;
    std::unique_ptr<CIxoHrFactorDataCtrl> hrFactorCtrl;
    std::unique_ptr<CIxoSignalsDataCtrl> signalsCtrl;
    std::unique_ptr<CIxoRampDataCtrl> rampCtrl;
    std::unique_ptr<CIxoRampProtocolDataCtrl> rampProtocolCtrl;
    std::unique_ptr<CIxoTesvalZorqTestDataCtrl> zorqTestCtrl;
    std::unique_ptr<CIxoTesvalZorqBoutDataCtrl> zorqBoutCtrl;
    std::unique_ptr<CIxoZorqProtocolDataCtrl> zorqProtocolCtrl;
    std::unique_ptr<CIxoTesvalZorqTestSettingsDataCtrl> zorqTestSettingsCtrl;
    std::unique_ptr<CIxoLastObjectDataCtrl> lastObjectCtrl;

    // Lists, so that cached tests and open windows keep pointing at their protocol.
    std::list<CIxoCustomProtocol> customProtocols_;
    std::list<CIxoRampProtocol> rampProtocols_;
    std::list<CIxoTesvalZorqProtocol> zorqProtocols_;

    std::tuple<TestCache<CIxoAstrand>, TestCache<CIxoCustom>, TestCache<CIxoManual>, TestCache<CIxoPWC>,
               TestCache<CIxoWHO>, TestCache<CIxoYMCA>, TestCache<CIxoRamp>, TestCache<CIxoTesvalZorqTest>>
        caches_;
    // For the members whose lists are not read yet.
    TestCountsByPerson storedTestCounts_;
    // By kind, the persons whose cached list a view read could not read for
    // another program's lock: empty entries that are read again at their next use.
    std::array<std::set<int>, kTestKindCount> unreadLists_;

    CIxoGroup* recycleBinGroup_ = nullptr;
    std::vector<std::unique_ptr<CIxoPerson>> recentPersons_;
    std::array<std::vector<CIxoLastObject>, 3> lastUsed_;  // by object type
    std::thread::id owner_ = std::this_thread::get_id();
};

// The process-wide manager, built without a database on the first call.
CIxoBDataManager* GetDataManager();
