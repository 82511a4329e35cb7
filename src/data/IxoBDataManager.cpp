#include "data/IxoBDataManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <optional>

#include "data/GroupIxoDataCtrl.h"
#include "data/IxoBDataManagerTables.h"
#include "data/SchemaCheck.h"
#include "data/SearchIndexes.h"
#include "data/SqliteStatement.h"
#include "data/TestKindRecords.h"

namespace {

// This program's test tables, registered in this order.
constexpr const char* kOwnTestTables[] = {
    "TesvalR60AstrandTests", "TesvalR60CustomTests", "TesvalR60ManualTests", "TesvalR60YMCATests",
    "TesvalR60WHOTests",     "TesvalR60PWCTests",    "TesvalR60RampTests",   "TesvalZorqTests",
};

// Empty when the file holds no version of this program.
std::string StoredVersion(CIxoVersionDataCtrl& versions) {
    std::string stored;
    versions.ReadVersion(CIxoBDataManager::kSoftwareName, stored);
    return stored;
}

// This program's test tables that TestReferences does not list; nothing when
// the list cannot be read, as registering could then only add rows twice.
std::optional<std::vector<const char*>> UnlistedTestTables(CIxoTestrefDataCtrl& testrefs) {
    std::vector<CIxoTestref> refs;
    if (!testrefs.LoadAll(refs)) return std::nullopt;
    std::vector<const char*> unlisted;
    for (const char* table : kOwnTestTables)
        if (std::none_of(refs.begin(), refs.end(),
                         [&](const CIxoTestref& r) { return r.TableName == table; }))
            unlisted.push_back(table);
    return unlisted;
}

// Whether Init would write to the file.
bool OpenChangesFile(CaIxoDatabase& db) {
    // The registration first: a new file lacks it, so the schema that
    // HasWholeSchema compares with, itself built in a new file, is never asked
    // for while it is being built.
    if (db.IsTableMissing("SoftwareVersion") != 0 || db.IsTableMissing("TestReferences") != 0) return true;
    CIxoVersionDataCtrl versions(&db);
    if (StoredVersion(versions) != TESVAL_VERSION_TEXT) return true;
    CIxoTestrefDataCtrl testrefs(&db);
    const auto unlisted = UnlistedTestTables(testrefs);
    // Loading the groups stores a missing recycle bin: a write, which inside
    // the open's read transaction another program's writing would refuse at once.
    return !unlisted || !unlisted->empty() || !HasWholeSchema(db) || !CGroupIxoDataCtrl::HasRecycleBin(db);
}

bool ExecOpenStatement(sqlite3* handle, const char* sql) { return SqliteExec(handle, sql) == SQLITE_OK; }

}  // namespace

CIxoBDataManager::CIxoBDataManager() = default;

CIxoBDataManager::CIxoBDataManager(std::unique_ptr<CaIxoDatabase> database)
    : CBaseIxoDataManager(std::move(database)) {
    Init();
}

// The controls go before the base deletes the database they use.
CIxoBDataManager::~CIxoBDataManager() { DeleteControls(); }

CIxoBDataManager* GetDataManager() {
    static CIxoBDataManager manager;
    return &manager;
}

void CIxoBDataManager::AssertOwnerThread() const { assert(std::this_thread::get_id() == owner_); }

void CIxoBDataManager::DeleteControls() {
    versionCtrl.reset();
    testrefCtrl.reset();
    astrandCtrl.reset();
    customCtrl.reset();
    protocolCtrl.reset();
    pwcCtrl.reset();
    manualCtrl.reset();
    whoCtrl.reset();
    ymcaCtrl.reset();
    tagCtrl.reset();
    testSettingsCtrl.reset();
    hrFactorCtrl.reset();
    signalsCtrl.reset();
    rampCtrl.reset();
    rampProtocolCtrl.reset();
    zorqTestCtrl.reset();
    zorqBoutCtrl.reset();
    zorqProtocolCtrl.reset();
    zorqTestSettingsCtrl.reset();
    lastObjectCtrl.reset();
}

void CIxoBDataManager::ForgetLoadedRecords() {
    // Everything below refers to the groups and persons of the previous load.
    recycleBinGroup_ = nullptr;
    recentPersons_.clear();
    for (auto& list : lastUsed_) list.clear();

    // Cached tests point at the protocols: they go first.
    for (TestKind kind : TestKindOrder::kCaches)
        WithRecordOf(kind, [&](auto record) { Cache<typename decltype(record)::type>().clear(); });
    storedTestCounts_.Clear();
    for (std::set<int>& unread : unreadLists_) unread.clear();
    customProtocols_.clear();
    rampProtocols_.clear();
    zorqProtocols_.clear();
}

void CIxoBDataManager::BuildControls(CaIxoDatabase* db) {
    DeleteControls();
    // The controls exist whatever the file; their own statements are silent.
    versionCtrl = std::make_unique<CIxoVersionDataCtrl>(db);
    testrefCtrl = std::make_unique<CIxoTestrefDataCtrl>(db);
    astrandCtrl = std::make_unique<CIxoAstrandDataCtrl>(db);
    customCtrl = std::make_unique<CIxoCustomDataCtrl>(db);
    protocolCtrl = std::make_unique<CIxoProtocolDataCtrl>(db);
    pwcCtrl = std::make_unique<CIxoPWCDataCtrl>(db);
    manualCtrl = std::make_unique<CIxoManualDataCtrl>(db);
    whoCtrl = std::make_unique<CIxoWHODataCtrl>(db);
    ymcaCtrl = std::make_unique<CIxoYMCADataCtrl>(db);
    tagCtrl = std::make_unique<CIxoTagDataCtrl>(db);
    testSettingsCtrl = std::make_unique<CIxoTestSettingsDataCtrl>(db);
    hrFactorCtrl = std::make_unique<CIxoHrFactorDataCtrl>(db);
    signalsCtrl = std::make_unique<CIxoSignalsDataCtrl>(db);
    rampCtrl = std::make_unique<CIxoRampDataCtrl>(db);
    rampProtocolCtrl = std::make_unique<CIxoRampProtocolDataCtrl>(db);
    zorqTestCtrl = std::make_unique<CIxoTesvalZorqTestDataCtrl>(db);
    zorqBoutCtrl = std::make_unique<CIxoTesvalZorqBoutDataCtrl>(db);
    zorqProtocolCtrl = std::make_unique<CIxoZorqProtocolDataCtrl>(db);
    zorqTestSettingsCtrl = std::make_unique<CIxoTesvalZorqTestSettingsDataCtrl>(db);
    lastObjectCtrl = std::make_unique<CIxoLastObjectDataCtrl>(db);
}

void CIxoBDataManager::ForgetAfterIncompleteLoad() {
    AssertOwnerThread();
    ForgetLoadedRecords();
    // Over the database held now, which SetDatabase may have replaced; the
    // reload's view read lets none of their statements wait for the lock again.
    BuildControls(GetDatabase());
}

bool CIxoBDataManager::Init() {
    AssertOwnerThread();
    DeleteControls();
    ForgetLoadedRecords();

    CaIxoDatabase* db = GetDatabase();
    // Inside a caller's transaction everything below goes with it. Otherwise,
    // when the file needs a change, the write lock comes first, so a file that
    // is locked, read-only or damaged fails here, once, instead of at every
    // statement below; and a new file's tables and every upgrade become one commit.
    const bool callersTransaction = sqlite3_get_autocommit(db->GetHandle()) == 0;
    const bool began = !callersTransaction && BeginOpenTransaction(*db);
    if (!callersTransaction && !began) db->ShowLastError();
    BuildControls(db);
    if (!callersTransaction && !began) return false;

    // Columns that files of earlier versions lack (own_schema::kAddedColumns).
    testSettingsCtrl->AddColumn("TesvalR60TestSettings", "RampProtocolID", "integer");
    zorqTestCtrl->AddColumn("ProtocolID", "integer", "0");
    zorqTestCtrl->AddColumn("SamplingMagnets", "integer", "1");
    zorqTestSettingsCtrl->AddColumn("PersonWeight", "double");
    zorqTestSettingsCtrl->AddColumn("StartFoot", "integer");
    zorqBoutCtrl->AddColumn("Created", "double");
    // After the columns: one index is on a column that older files gain above.
    CreateSearchIndexes(*db);
    RegisterVersion();
    RegisterTestTables();
    if (began && EndTransaction() != SQLITE_OK) return false;

    // Read as a view: once the transaction has ended another program may hold
    // the file; lists it kept from being read leave the load incomplete.
    CaIxoDatabase::ViewRead reading(db);
    protocolCtrl->LoadProtocols(customProtocols_);
    rampProtocolCtrl->LoadProtocols(rampProtocols_);
    zorqProtocolCtrl->ReadAll(zorqProtocols_);
    if (reading.Stopped()) {
        MarkLoadIncomplete();
        ForgetLoadedRecords();
        reading.TellStopped();
    }
    return true;
}

bool CIxoBDataManager::BeginOpenTransaction(CaIxoDatabase& db) {
    sqlite3* handle = db.GetHandle();
    if (!handle || !ExecOpenStatement(handle, "BEGIN TRANSACTION")) return false;
    // Read inside the transaction, so that what is found still holds for the open.
    if (!OpenChangesFile(db)) return true;
    // Asking for the write lock only at the first write would be refused at
    // once while another program writes, without waiting for it.
    db.EndFailedTransaction();
    return ExecOpenStatement(handle, "BEGIN IMMEDIATE TRANSACTION");
}

void CIxoBDataManager::RegisterVersion() {
    const std::string programVersion = TESVAL_VERSION_TEXT;
    const std::string stored = StoredVersion(*versionCtrl);
    if (stored.empty())
        versionCtrl->Insert(kSoftwareName, programVersion);
    else if (stored != programVersion)
        versionCtrl->Update(kSoftwareName, programVersion);
}

void CIxoBDataManager::RegisterTestTables() {
    const auto unlisted = UnlistedTestTables(*testrefCtrl);
    if (!unlisted) return;
    for (const char* table : *unlisted) {
        CIxoTestref ref;
        ref.SetSoftware(kSoftwareName);
        ref.SetTableName(table);
        testrefCtrl->Insert(ref);
    }
}

