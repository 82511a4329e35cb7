#include "data/SchemaCheck.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/SqliteStatement.h"

namespace {

struct Table {
    std::string name;
    std::vector<std::string> columns;
};
struct Schema {
    std::vector<Table> tables;
    std::vector<std::string> indexes;  // named ones, not SQLite's own for keys
};

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// False when a statement failed: a half-read schema decides nothing. Every
// open reads it, so the columns of all tables come from one statement.
bool ReadSchema(sqlite3* handle, Schema& schema) {
    SqliteStatement columns(handle,
                            "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.rowid, p.cid");
    if (!columns.Prepared()) return false;
    int rc;
    while ((rc = columns.Step()) == SQLITE_ROW) {
        std::string table = columns.ColumnText(0);
        if (schema.tables.empty() || schema.tables.back().name != table) schema.tables.push_back({table, {}});
        schema.tables.back().columns.push_back(columns.ColumnText(1));
    }
    if (rc != SQLITE_DONE) return false;
    SqliteStatement indexes(handle,
                            "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    if (!indexes.Prepared()) return false;
    while ((rc = indexes.Step()) == SQLITE_ROW) schema.indexes.push_back(indexes.ColumnText(0));
    return rc == SQLITE_DONE;
}

bool HasName(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
}

const Table* FindTable(const Schema& schema, const std::string& name) {
    const auto found = std::find_if(schema.tables.begin(), schema.tables.end(),
                                    [&](const Table& t) { return SameName(t.name, name); });
    return found == schema.tables.end() ? nullptr : &*found;
}

// Quiet: building the tables in memory has nothing to tell anyone.
class NoPrompts : public UserPrompts {
public:
    using UserPrompts::ShowMessage;
    void ShowMessage(const std::string&) override {}
};

// The tables this program builds in a new file, as it builds them: read once
// from a file in memory, so there is no second list to keep in step.
const Schema& OwnSchema() {
    static const Schema schema = [] {
        static NoPrompts quiet;
        auto memory = std::make_unique<CIxoDatabase_BDE>("Schema", quiet);
        Schema own;
        if (!memory->Open(":memory:")) return own;
        sqlite3* handle = memory->GetHandle();
        CIxoBDataManager manager(std::move(memory));
        ReadSchema(handle, own);
        return own;
    }();
    return schema;
}

bool AddedByUpgrade(const std::string& table, const std::string& column) {
    return std::any_of(
        std::begin(CIxoBDataManager::kAddedColumns), std::end(CIxoBDataManager::kAddedColumns),
        [&](const auto& added) { return SameName(table, added.table) && SameName(column, added.column); });
}

}  // namespace

SchemaCheck CheckSchema(CaIxoDatabase& database) {
    Schema found;
    if (!database.GetHandle() || !ReadSchema(database.GetHandle(), found)) return {};
    if (found.tables.empty()) return {SchemaCheck::Verdict::Empty, {}, {}};
    bool anyOwn = false;
    for (const Table& own : OwnSchema().tables) {
        const Table* table = FindTable(found, own.name);
        if (!table) continue;
        anyOwn = true;
        for (const std::string& column : own.columns)
            if (!HasName(table->columns, column) && !AddedByUpgrade(own.name, column))
                return {SchemaCheck::Verdict::MissingColumn, table->name, column};
    }
    return {anyOwn ? SchemaCheck::Verdict::Ours : SchemaCheck::Verdict::Foreign, {}, {}};
}

bool HasWholeSchema(CaIxoDatabase& database) {
    Schema found;
    if (!database.GetHandle() || !ReadSchema(database.GetHandle(), found)) return false;
    const Schema& own = OwnSchema();
    if (own.tables.empty()) return false;  // nothing to compare with
    for (const Table& ownTable : own.tables) {
        const Table* table = FindTable(found, ownTable.name);
        if (!table) return false;
        for (const std::string& column : ownTable.columns)
            if (!HasName(table->columns, column)) return false;
    }
    return std::all_of(own.indexes.begin(), own.indexes.end(),
                       [&](const std::string& index) { return HasName(found.indexes, index); });
}

std::string SchemaCheckText(const SchemaCheck& check, const std::string& path) {
    const TextCtrl& texts = TextCtrl::Instance();
    switch (check.verdict) {
        case SchemaCheck::Verdict::Foreign:
            return FormatText(texts.GetText("CIxoBDataManager", "_ForeignDatabase"), {path});
        case SchemaCheck::Verdict::MissingColumn:
            return FormatText(texts.GetText("CIxoBDataManager", "_DatabaseNotUsable"),
                              {path, SchemaCheckReason(check)});
        default: return {};
    }
}

std::string SchemaCheckReason(const SchemaCheck& check) {
    const TextCtrl& texts = TextCtrl::Instance();
    switch (check.verdict) {
        case SchemaCheck::Verdict::Foreign: return texts.GetText("CIxoBDataManager", "_NotOwnDatabase");
        case SchemaCheck::Verdict::MissingColumn:
            return FormatText(texts.GetText("CIxoBDataManager", "_ColumnMissing"),
                              {check.table, check.column});
        default: return {};
    }
}
