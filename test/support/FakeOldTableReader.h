#pragma once
// Old tables held in memory, for tests of the old-database import. Counts how
// often each table is asked for.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/old/OldTable.h"

// A row as field names with their values; every row of a table names the same fields.
using OldRow = std::vector<std::pair<std::string, OldValue>>;

inline OldTable MakeOldTable(const std::string& name, const std::vector<OldRow>& rows) {
    std::vector<std::string> fields;
    if (!rows.empty())
        for (const auto& [field, value] : rows.front()) fields.push_back(field);
    OldTable table(name, fields);
    for (const OldRow& row : rows) {
        std::vector<OldValue> values;
        for (const auto& [field, value] : row) values.push_back(value);
        table.AddRow(std::move(values));
    }
    return table;
}

class FakeOldTableReader : public OldTableReader {
public:
    // Tables not held in memory come from `fallback`, when there is one.
    explicit FakeOldTableReader(OldTableReader* fallback = nullptr) : fallback_(fallback) {}

    void Add(const OldTable& table) { tables_.insert_or_assign(Lower(table.Name()), table); }
    // Opening the table throws an error that is no reader error.
    void Break(const std::string& name) { broken_.insert(Lower(name)); }
    int Opens(const std::string& name) const {
        auto it = opens_.find(Lower(name));
        return it == opens_.end() ? 0 : it->second;
    }

    std::unique_ptr<OldTable> Open(const std::string& folder, const std::string& name) override {
        const std::string key = Lower(name);
        ++opens_[key];
        if (broken_.count(key)) throw std::runtime_error("broken " + name);
        if (auto it = tables_.find(key); it != tables_.end()) return std::make_unique<OldTable>(it->second);
        if (fallback_) return fallback_->Open(folder, name);
        throw OldTableError("no table " + name, OldTableError::Kind::Missing);
    }

private:
    static std::string Lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }

    OldTableReader* fallback_;
    std::map<std::string, OldTable> tables_;
    std::map<std::string, int> opens_;
    std::set<std::string> broken_;
};
