#include "data/old/PreloadedOldTables.h"

#include "data/old/OldFolderEntries.h"

namespace {

// A table whose file claims more records, in its header or its blocks, than
// could be read lost rows on the way; what was read is imported all the same.
void ReportPartialRead(const OldTable& table, const PreloadedOldTables::Problem& problem) {
    const auto& counts = table.Counts();
    if (!counts || !problem) return;
    if (counts->header == table.RowCount() && counts->blocks == counts->header) return;
    problem(OldImportProblem::ReadInPart(table.Name(), {counts->header, counts->blocks, table.RowCount()}));
}

// Only a table the folder did not list is one the database lacks; one it
// listed but whose file is not there now (a folder of its name, a file gone
// since: a share or a stick that dropped) was meant to be read.
OldTableError ErrorOfListedTable(const OldTableError& error, const OldFolderEntries& listed,
                                 const std::string& name) {
    if (error.kind() != OldTableError::Kind::Missing || !listed.Has(name + ".DB")) return error;
    return OldTableError(error.what(), OldTableError::Kind::NotAFile);
}

}  // namespace

PreloadedOldTables::PreloadedOldTables(OldTableReader& reader, const std::string& folder,
                                       const std::vector<std::string>& names, const Problem& problem,
                                       const Progress& progress) {
    const OldFolderEntries listed(folder);
    int done = 0;
    for (const std::string& name : names) {
        if (progress) progress(done, static_cast<int>(names.size()));
        Entry& entry = tables_[name];
        try {
            entry.table = reader.Open(folder, name);
            ReportPartialRead(*entry.table, problem);
        } catch (const OldTableError& error) {
            entry.error = ErrorOfListedTable(error, listed, name);
            if (entry.error->kind() != OldTableError::Kind::Missing && problem)
                problem(OldImportProblem::NotRead(name, OldTableFailureReason(*entry.error)));
        } catch (const std::exception&) {
            entry.other = std::current_exception();
        }
        ++done;
    }
    if (progress) progress(done, static_cast<int>(names.size()));
}

std::unique_ptr<OldTable> PreloadedOldTables::Open(const std::string& folder, const std::string& name) {
    const auto it = tables_.find(name);
    if (it == tables_.end())
        throw OldTableError("The old table " + name + " was not read before the import.",
                            OldTableError::Kind::Missing);
    if (it->second.other) std::rethrow_exception(it->second.other);
    if (it->second.error) throw *it->second.error;
    return std::make_unique<OldTable>(*it->second.table);
}
