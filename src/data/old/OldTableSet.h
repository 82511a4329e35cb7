#pragma once
#include <map>
#include <memory>
#include <string>

#include "data/old/OldTable.h"

// The old tables that an import reads person by person. Each is opened once
// for the whole import; a table that could not be opened, or that a reader
// failed on, is not asked again.
class OldTableSet {
public:
    OldTableSet(OldTableReader& reader, std::string folder) : reader_(reader), folder_(std::move(folder)) {}

    // Hands the table to `read`, which returns false when the table failed it.
    // Nothing happens for a table that failed before.
    template <class F>
    void Read(const std::string& name, F&& read) {
        const OldTable* table = Get(name);
        if (table && !read(*table)) tables_[name].reset();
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
    std::map<std::string, std::unique_ptr<OldTable>> tables_;  // null once failed
};
