#pragma once
// One table of the old Paradox database, read whole into memory. The old
// database is only ever read: nothing here writes to its files.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A missing table or field, or a file the reader cannot make sense of.
class OldTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OldDateTime {
    double value = 0;  // day number since 30 Dec 1899
};
using OldBlob = std::vector<uint8_t>;
// Null (an empty field), text, integer, float, logical, date-time, blob.
using OldValue = std::variant<std::monostate, std::string, int64_t, double, bool, OldDateTime, OldBlob>;

class OldTable {
public:
    OldTable(std::string name, std::vector<std::string> fieldNames);

    const std::string& Name() const { return name_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    void AddRow(std::vector<OldValue> row);

    // Field names match without regard to ASCII case.
    bool HasField(const std::string& field) const;

    // Each throws OldTableError for a field the table does not have.
    std::string AsString(int row, const std::string& field) const;
    int64_t AsInteger(int row, const std::string& field) const;  // floats truncated toward zero
    double AsFloat(int row, const std::string& field) const;
    bool AsBoolean(int row, const std::string& field) const;
    double AsDateTime(int row, const std::string& field) const;
    OldBlob AsBlob(int row, const std::string& field) const;

    // The rows whose field reads as `text` (the old query's "WHERE field = :param").
    std::vector<int> RowsWhere(const std::string& field, const std::string& text) const;

private:
    const OldValue& At(int row, const std::string& field) const;

    std::string name_;
    std::vector<std::string> fields_;
    std::vector<std::vector<OldValue>> rows_;
};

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
