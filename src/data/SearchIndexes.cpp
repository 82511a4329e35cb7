#include "data/SearchIndexes.h"

#include <sqlite3.h>

#include "data/IxoDatabase.h"
#include "data/OwnSchema.h"
#include "data/Savepoint.h"
#include "data/SqliteStatement.h"

void CreateSearchIndexes(CaIxoDatabase& db) {
    sqlite3* handle = db.GetHandle();
    if (!handle) return;
    // A failing statement undoes only itself; the others stay in the savepoint.
    Savepoint all(db, "SearchIndexes");
    for (const char* index : own_schema::kIndexes)
        SqliteExec(handle, own_schema::CreateIndexIfMissing(index));
    all.Commit();
}
