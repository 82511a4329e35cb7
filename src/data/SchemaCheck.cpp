#include "data/SchemaCheck.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <vector>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoDatabase.h"
#include "data/OwnSchema.h"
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

// Whether every table and index of this program is in the file under the
// very text this program creates it with, as in every file it built and
// nothing since changed: then the file is this program's and lacks nothing,
// which needs no table's columns read. Any other file (one an older version
// upgraded with ALTER TABLE, one another program wrote, a damaged one) gets
// the check column by column.
bool HoldsOwnTexts(sqlite3* handle) {
    SqliteStatement texts(handle, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL");
    if (!texts.Prepared()) return false;
    std::vector<std::string> found;
    int rc;
    while ((rc = texts.Step()) == SQLITE_ROW) found.push_back(texts.ColumnRawText(0));
    if (rc != SQLITE_DONE) return false;
    std::sort(found.begin(), found.end());
    const auto holds = [&](const char* text) { return std::binary_search(found.begin(), found.end(), text); };
    return std::all_of(std::begin(own_schema::kTables), std::end(own_schema::kTables),
                       [&](const OwnTable* table) { return holds(table->create); }) &&
           std::all_of(std::begin(own_schema::kIndexes), std::end(own_schema::kIndexes), holds);
}

// The tables and indexes this program builds in a new file, from the texts it
// builds them with: read once from a file in memory.
const Schema& OwnSchema() {
    static const Schema schema = [] {
        Schema own;
        sqlite3* memory = nullptr;
        const auto run = [&](const char* sql) {
            return sqlite3_exec(memory, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        const bool built = sqlite3_open(":memory:", &memory) == SQLITE_OK &&
                           std::all_of(std::begin(own_schema::kTables), std::end(own_schema::kTables),
                                       [&](const OwnTable* table) { return run(table->create); }) &&
                           std::all_of(std::begin(own_schema::kIndexes), std::end(own_schema::kIndexes), run);
        if (!built || !ReadSchema(memory, own)) own = {};
        sqlite3_close(memory);
        return own;
    }();
    return schema;
}

bool AddedByUpgrade(const std::string& table, const std::string& column) {
    return std::any_of(
        std::begin(own_schema::kAddedColumns), std::end(own_schema::kAddedColumns),
        [&](const auto& added) { return SameName(table, added.table) && SameName(column, added.column); });
}

}  // namespace

SchemaCheck CheckSchema(CaIxoDatabase& database) {
    if (!database.GetHandle()) return {};
    if (HoldsOwnTexts(database.GetHandle())) return {SchemaCheck::Verdict::Ours, {}, {}};
    Schema found;
    if (!ReadSchema(database.GetHandle(), found)) return {};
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
    if (!database.GetHandle()) return false;
    if (HoldsOwnTexts(database.GetHandle())) return true;
    Schema found;
    if (!ReadSchema(database.GetHandle(), found)) return false;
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
