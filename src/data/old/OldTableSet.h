#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/old/OldTable.h"

// The old tables that an import reads person by person. Each is opened once
// for the whole import; a table that could not be opened, or that a reader
// failed on, is not asked again.
class OldTableSet {
public:
    // Told once of a table that a reader failed on (a field it needs is missing or unreadable).
    using Failed = std::function<void(const std::string& table)>;

    OldTableSet(OldTableReader& reader, std::string folder, Failed failed = {})
        : reader_(reader), folder_(std::move(folder)), failed_(std::move(failed)) {}

    // Hands the table to `read`, which returns false when the table failed it.
    // Nothing happens for a table that failed before.
    template <class F>
    void Read(const std::string& name, F&& read) {
        const OldTable* table = Get(name);
        if (table && !read(*table)) {
            tables_[name].reset();
            if (failed_) failed_(name);
        }
    }

private:
    const OldTable* Get(const std::string& name) {
        auto [it, added] = tables_.try_emplace(name);
        if (added) {
            try {
                it->second = reader_.Open(folder_, name);
            } catch (const OldTableError&) {}
        }
        return it->second.get();
    }

    OldTableReader& reader_;
    const std::string folder_;
    Failed failed_;
    std::map<std::string, std::unique_ptr<OldTable>> tables_;  // null once failed
};
