#pragma once
// The record stream in which the old-table reader program hands one table to
// the program: its field names, then its rows one by one, then how it ended.
// Binary and little-endian: a one-byte tag, then the record's values, texts
// and blobs as a 32-bit length and their bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/old/OldTable.h"

namespace old_table_stream {

// Builds the bytes of a stream, record by record.
class Writer {
public:
    void Fields(const std::vector<std::string>& names);
    // The table's record counts by its header and its data blocks.
    void Counts(const OldTable::RecordCounts& counts);
    // The table's blob file failed the check: its blobs read as lost.
    void BlobFileDamaged();
    void Row(const OldTable::Row& row);
    void End();
    void Error(OldTableError::Kind kind, const std::string& message);

    // What was built since the last call, for the caller to write out.
    std::string Take();
    // The same into `out`, whose former buffer the writer builds on next: a
    // writer that hands on many pieces allocates none of them anew.
    void TakeInto(std::string& out);
    size_t Pending() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// Reads a stream from the pieces that arrive, and builds the table.
class Parser {
public:
    enum class State { Reading, Done, Failed };
    // Where the table keeps its large blobs: in memory, or in a temporary
    // file (OldBlobFile) for a table that is held long, as an import holds them.
    enum class Blobs { InMemory, InTemporaryFile };

    explicit Parser(std::string tableName, Blobs blobs = Blobs::InMemory)
        : tableName_(std::move(tableName)), blobs_(blobs) {}
    State Feed(const char* data, size_t size);
    State CurrentState() const { return state_; }
    bool BlobFileDamaged() const { return blobFileDamaged_; }
    // Done: the table. Failed: nullptr; Error() says why.
    std::unique_ptr<OldTable> Take() { return std::move(table_); }
    const std::optional<OldTableError>& Error() const { return error_; }

private:
    // One record from the front of the buffer; false when it is not all there yet.
    bool ParseRecord();
    void Fail(const std::string& message);
    // Moves the row's large blobs to the blob file; a blob that cannot go there stays in the row.
    std::vector<OldTable::StoredBlob> StoreBlobs(OldTable::Row& row);

    std::string tableName_;
    Blobs blobs_;
    std::shared_ptr<OldBlobFile> blobFile_;
    std::string buffer_;
    size_t consumed_ = 0;
    State state_ = State::Reading;
    bool blobFileDamaged_ = false;
    std::unique_ptr<OldTable> table_;
    std::optional<OldTableError> error_;
};

}  // namespace old_table_stream
