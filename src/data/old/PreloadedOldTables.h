#pragma once
// The old tables an import reads, each read once before the import writes
// anything: the write transaction is never open while an old file is read,
// so a table that takes long holds up no other program's writes.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/old/OldImportProblem.h"
#include "data/old/OldTable.h"

class PreloadedOldTables : public OldTableReader {
public:
    // Told of every table that is there but could not be read, or was read in
    // part. The folder is listed first: a table it does not list is no problem
    // (older databases lack some), one it lists whose file cannot be found
    // when its turn comes is one (NotAFile).
    // `progress` gets the number of tables read so far and of all.
    using Problem = std::function<void(const OldImportProblem&)>;
    using Progress = std::function<void(int done, int all)>;

    PreloadedOldTables(OldTableReader& reader, const std::string& folder,
                       const std::vector<std::string>& names, const Problem& problem = {},
                       const Progress& progress = {});

    // A copy of the table read before (its rows shared), or its error again;
    // an error that was no reader's comes now, where the import meets it.
    // Throws OldTableError (Missing) for a table that was not among `names`.
    std::unique_ptr<OldTable> Open(const std::string& folder, const std::string& name) override;

private:
    struct Entry {
        std::unique_ptr<OldTable> table;
        std::optional<OldTableError> error;
        std::exception_ptr other;
    };
    std::map<std::string, Entry> tables_;
};
