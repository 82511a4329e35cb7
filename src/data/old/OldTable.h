#pragma once
// One table of the old Paradox database, read whole; its large blobs may be
// kept in a temporary file (OldBlobFile) rather than in memory. The old
// database is only ever read: nothing here writes to its files.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "data/old/OldBlobFile.h"

// A missing table or field, or a file the reader cannot make sense of.
class OldTableError : public std::runtime_error {
public:
    enum class Kind {
        Missing,    // no such table in the folder: older databases lack some
        Damaged,    // the file, or a field a reader needs, cannot be read
        TimedOut,   // reading it took longer than its time cap
        Crashed,    // the reader ended on it without an answer
        BadHeader,  // its header contradicts itself: no row of it can be trusted
        // The folder listed the table, but no file of it was there when it was
        // read: the entry is a folder or the like, or the file went since.
        // Told by the import, which lists the folder first; no reader tells it.
        NotAFile,
    };
    explicit OldTableError(const std::string& what, Kind kind = Kind::Damaged)
        : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

struct OldDateTime {
    double value = 0;  // day number since 30 Dec 1899
    bool operator==(const OldDateTime&) const = default;
};
using OldBlob = std::vector<uint8_t>;
// A blob the record refers to that could not be read (a cut or damaged blob
// file): it reads as empty, but it was not.
struct OldLostBlob {
    bool operator==(const OldLostBlob&) const = default;
};
// Null (an empty field), text, integer, float, logical, date-time, blob, lost blob.
using OldValue =
    std::variant<std::monostate, std::string, int64_t, double, bool, OldDateTime, OldBlob, OldLostBlob>;

// Copies share the rows, which do not change once the table is read.
class OldTable {
public:
    using Row = std::vector<OldValue>;

    OldTable(std::string name, std::vector<std::string> fieldNames);

    const std::string& Name() const { return name_; }
    const std::vector<std::string>& FieldNames() const { return fields_; }
    int RowCount() const { return static_cast<int>(rows_->size()); }

    // How many records the table's file claims, by its header and by its data
    // blocks: rows the reader could not read show as a difference to RowCount.
    struct RecordCounts {
        int header = 0;
        int blocks = 0;
        bool operator==(const RecordCounts&) const = default;
    };
    // Unknown for a table that did not come from a file.
    const std::optional<RecordCounts>& Counts() const { return counts_; }
    void SetCounts(const RecordCounts& counts) { counts_ = counts; }

    // The row with its blobs, those in the blob file read back.
    Row RowAt(int row) const;

    // A blob of a row, in the blob file.
    struct StoredBlob {
        size_t field = 0;
        OldBlobSpan span;
    };
    // While the table is read only, before it is copied. A stored blob's
    // field is emptied in `row`; stored blobs need UseBlobFile first.
    void UseBlobFile(std::shared_ptr<const OldBlobFile> file);
    void AddRow(Row row, const std::vector<StoredBlob>& stored = {});

    // Field names match without regard to ASCII case.
    bool HasField(const std::string& field) const;

    // Each throws OldTableError for a field the table does not have.
    std::string AsString(int row, const std::string& field) const;
    int64_t AsInteger(int row, const std::string& field) const;  // floats truncated toward zero
    double AsFloat(int row, const std::string& field) const;
    bool AsBoolean(int row, const std::string& field) const;
    double AsDateTime(int row, const std::string& field) const;
    OldBlob AsBlob(int row, const std::string& field) const;
    // The field refers to a blob that could not be read.
    bool IsLostBlob(int row, const std::string& field) const;

    // The rows whose field reads as `text` (the old query's "WHERE field = :param").
    // The first call for a field indexes the table's rows by it, for every copy.
    std::vector<int> RowsWhere(const std::string& field, const std::string& text) const;
    // The rows whose field reads as none of `texts`, in row order: rows that
    // name an owner (a group, a person) the caller does not have.
    std::vector<int> RowsWhereNone(const std::string& field, const std::set<std::string>& texts) const;

private:
    struct RowIndexes;
    struct BlobInFile {
        int row = 0;
        size_t field = 0;
        OldBlobSpan span;
    };

    size_t Position(const std::string& field) const;  // throws for a field the table does not have
    const OldValue& At(int row, const std::string& field) const;
    // The bytes of a blob in the blob file; nullopt for any other cell.
    std::optional<OldBlob> BlobFromFile(int row, size_t field) const;

    std::string name_;
    std::vector<std::string> fields_;
    std::shared_ptr<std::vector<Row>> rows_;
    std::optional<RecordCounts> counts_;
    std::shared_ptr<RowIndexes> indexes_;
    std::shared_ptr<const OldBlobFile> blobFile_;
    // In row order, then field order: rows are added in turn.
    std::shared_ptr<std::vector<BlobInFile>> blobsInFile_;
};

// The file in `folder` named `fileName` without regard to ASCII case; "" when
// none. Another entry of the name (a folder) hides no file of it beside it.
std::string FindOldTableFile(const std::string& folder, const std::string& fileName);

class OldTableReader {
public:
    virtual ~OldTableReader() = default;
    // `folder` ends with a separator. Throws OldTableError when the table is
    // missing or cannot be read.
    virtual std::unique_ptr<OldTable> Open(const std::string& folder, const std::string& name) = 0;
};

// Opens the old table and hands it to `read`; false, and nothing read, when
// the table or one of the fields `read` asks for is missing or unreadable.
template <class Read>
bool ReadOldTable(OldTableReader& reader, const std::string& folder, const std::string& name, Read&& read) {
    try {
        auto table = reader.Open(folder, name);
        read(*table);
        return true;
    } catch (const OldTableError&) {
        return false;
    }
}
