#include "data/IxoBDataManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>

#include "data/IxoBDataManagerTables.h"
#include "data/SearchIndexes.h"
#include "data/TestKindRecords.h"

namespace {

// This program's test tables, registered in this order.
constexpr const char* kOwnTestTables[] = {
    "TesvalR60AstrandTests", "TesvalR60CustomTests", "TesvalR60ManualTests", "TesvalR60YMCATests",
    "TesvalR60WHOTests",     "TesvalR60PWCTests",    "TesvalR60RampTests",   "TesvalZorqTests",
};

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

bool CIxoBDataManager::Init() {
    AssertOwnerThread();
    DeleteControls();
    // Everything below refers to the groups and persons of the previous load.
    recycleBinGroup_ = nullptr;
    recentPersons_.clear();
    for (auto& list : lastUsed_) list.clear();

    // Cached tests point at the protocols: they go first.
    for (TestKind kind : TestKindOrder::kCaches)
        WithRecordOf(kind, [&](auto record) { Cache<typename decltype(record)::type>().clear(); });
    storedTestCounts_.Clear();
    customProtocols_.clear();
    rampProtocols_.clear();
    zorqProtocols_.clear();

    CaIxoDatabase* db = GetDatabase();
    // Inside a caller's transaction everything below goes with it. Otherwise the
    // write lock comes first, so a file that is locked, read-only or damaged fails
    // here, once, instead of at every statement below; and a new file's tables and
    // every upgrade become one commit.
    const bool callersTransaction = sqlite3_get_autocommit(db->GetHandle()) == 0;
    const bool began = !callersTransaction && BeginTransaction() == SQLITE_OK;
    if (!callersTransaction && !began) db->ShowLastError();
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
    if (!callersTransaction && !began) return false;

    // Columns that files of earlier versions lack (kAddedColumns).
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

    protocolCtrl->LoadProtocols(customProtocols_);
    rampProtocolCtrl->LoadProtocols(rampProtocols_);
    zorqProtocolCtrl->ReadAll(zorqProtocols_);
    return true;
}

void CIxoBDataManager::RegisterVersion() {
    const std::string programVersion = TESVAL_VERSION_TEXT;
    std::string stored;
    versionCtrl->ReadVersion(kSoftwareName, stored);
    if (stored.empty()) {
        versionCtrl->Insert(kSoftwareName, programVersion);
        stored = programVersion;
    }
    if (stored != programVersion) versionCtrl->Update(kSoftwareName, programVersion);
}

void CIxoBDataManager::RegisterTestTables() {
    std::vector<CIxoTestref> refs;
    // Without the list, registering could only add rows twice.
    if (!testrefCtrl->LoadAll(refs)) return;
    for (const char* table : kOwnTestTables) {
        const bool listed =
            std::any_of(refs.begin(), refs.end(), [&](const CIxoTestref& r) { return r.TableName == table; });
        if (listed) continue;
        CIxoTestref ref;
        ref.SetSoftware(kSoftwareName);
        ref.SetTableName(table);
        testrefCtrl->Insert(ref);
    }
}

