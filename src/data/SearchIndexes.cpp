#include "data/SearchIndexes.h"

#include <sqlite3.h>

#include "data/IxoDatabase.h"
#include "data/Savepoint.h"

namespace {

// Tables of a handful of rows (versions, references, protocols, the heart-rate
// factors) are left without, and so are the two settings tables: their PersonID
// is the INTEGER PRIMARY KEY, the rows' own key.
constexpr const char* kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS ix_Persons_GroupID ON Persons (GroupID)",
    "CREATE INDEX IF NOT EXISTS ix_Persons_Created ON Persons (Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60AstrandTests_PersonID ON TesvalR60AstrandTests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60CustomTests_PersonID ON TesvalR60CustomTests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60CustomTests_ProtocolID ON TesvalR60CustomTests (ProtocolID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60ManualTests_PersonID ON TesvalR60ManualTests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60PWCTests_PersonID ON TesvalR60PWCTests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60WHOTests_PersonID ON TesvalR60WHOTests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60YMCATests_PersonID ON TesvalR60YMCATests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60RampTests_PersonID ON TesvalR60RampTests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60RampTests_ProtocolID ON TesvalR60RampTests (ProtocolID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalZorqTests_PersonID ON TesvalZorqTests (PersonID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalZorqTests_ProtocolID ON TesvalZorqTests (ProtocolID)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalZorqBouts_TestID ON TesvalZorqBouts (TestID)",
    // A synchronisation asks for every test it brings whether the destination holds it already.
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60AstrandTests_PersonCreated ON TesvalR60AstrandTests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60CustomTests_PersonCreated ON TesvalR60CustomTests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60ManualTests_PersonCreated ON TesvalR60ManualTests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60PWCTests_PersonCreated ON TesvalR60PWCTests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60WHOTests_PersonCreated ON TesvalR60WHOTests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60YMCATests_PersonCreated ON TesvalR60YMCATests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60RampTests_PersonCreated ON TesvalR60RampTests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalZorqTests_PersonCreated ON TesvalZorqTests (PersonID, Created)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60TestTags_TestCreated ON TesvalR60TestTags (TestCreated, TableName)",
    "CREATE INDEX IF NOT EXISTS ix_TesvalR60TestSignals_TestCreated ON TesvalR60TestSignals (TestCreated, TableName)",
    "CREATE INDEX IF NOT EXISTS ix_LastUsedObjects_ObjectType ON LastUsedObjects (ObjectType, Created)",
};

}  // namespace

void CreateSearchIndexes(CaIxoDatabase& db) {
    sqlite3* handle = db.GetHandle();
    if (!handle) return;
    // A failing statement undoes only itself; the others stay in the savepoint.
    Savepoint all(db, "SearchIndexes");
    for (const char* sql : kIndexes) sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    all.Commit();
}
