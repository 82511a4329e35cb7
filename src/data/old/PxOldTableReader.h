#pragma once
// Reads old Paradox tables (".DB" with its ".MB" blob file) through pxlib.
#include <functional>
#include <string>
#include <vector>

#include "data/old/OldTable.h"

class PxOldTableReader : public OldTableReader {
public:
    // Told when a blob file fails the check and the table's blobs read as empty.
    using BlobFileWarning = std::function<void(const std::string& table)>;

    explicit PxOldTableReader(BlobFileWarning warning = {}) : warning_(std::move(warning)) {}

    std::unique_ptr<OldTable> Open(const std::string& folder, const std::string& name) override;

    // Hands the table's field names with its record counts, then each row in
    // turn, to the callers, so that a table passed on row by row is never whole
    // in memory. Throws as Open does, also after rows were handed on.
    using FieldsRead =
        std::function<void(const std::vector<std::string>& names, const OldTable::RecordCounts& counts)>;
    using RowRead = std::function<void(OldTable::Row& row)>;
    void Read(const std::string& folder, const std::string& name, const FieldsRead& fieldsRead,
              const RowRead& rowRead);

    // Whether the blob file's block chain is sound enough to hand to pxlib,
    // which can crash on a malformed one.
    static bool IsSoundBlobFile(const std::string& path);

private:
    BlobFileWarning warning_;
};
