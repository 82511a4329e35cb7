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
    enum class Failure {
        Fields,   // a reader failed on it: a field it needs is missing or unreadable
        Opening,  // its opening threw something other than the old tables' own error
    };
    // Told once of each table that is no longer read, and why.
    using Failed = std::function<void(const std::string& table, Failure why)>;

    OldTableSet(OldTableReader& reader, std::string folder, Failed failed = {})
        : reader_(reader), folder_(std::move(folder)), failed_(std::move(failed)) {}

    // Hands the table to `read`, which returns false when the table failed it.
    // Nothing happens for a table that failed before.
    template <class F>
    void Read(const std::string& name, F&& read) {
        const OldTable* table = Get(name);
        if (table && !read(*table)) {
            tables_[name].reset();
            if (failed_) failed_(name, Failure::Fields);
        }
    }

private:
    const OldTable* Get(const std::string& name) {
        auto [it, added] = tables_.try_emplace(name);
        if (added) {
            try {
                it->second = reader_.Open(folder_, name);
            } catch (const OldTableError&) {
            } catch (...) {
                // Left empty, so it is not opened again; the exception is the caller's.
                if (failed_) failed_(name, Failure::Opening);
                throw;
            }
        }
        return it->second.get();
    }

    OldTableReader& reader_;
    const std::string folder_;
    Failed failed_;
    std::map<std::string, std::unique_ptr<OldTable>> tables_;  // null once failed
};
