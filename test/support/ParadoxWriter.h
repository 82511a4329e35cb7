#pragma once
// Writes small Paradox tables with pxlib's own writer, for tests of the old
// database import. Blob fields keep nothing in the record, so every blob,
// even an empty one, goes through the ".MB" file.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace paradox {

struct Date { int year, month, day; };
struct Timestamp { int year, month, day, hour, minute, second; };
struct Blob { std::string bytes; };
struct Number { double value; };
struct Logical { bool value; };
// Alpha text (UTF-8, stored as Windows-1252), long, number, logical, date, timestamp, blob.
using Cell = std::variant<std::monostate, std::string, int32_t, Number, Logical, Date, Timestamp, Blob>;

enum class Type { Alpha, Long, Short, Number, Logical, Date, Timestamp, Blob };
struct Field {
    std::string name;
    Type type;
    int alphaLength = 40;
};

// Writes `folder`/`name`.DB (and `name`.MB when a field is a blob), spelling
// both file names as given.
void WriteTable(const std::string& folder, const std::string& name, const std::vector<Field>& fields,
                const std::vector<std::vector<Cell>>& rows);

// n bytes of a fixed pattern that covers every byte value, for blobs.
std::string PatternBytes(size_t n);

// pxlib's timestamp value of a time: milliseconds since 1 January of year 1, counted from day 1.
double TimestampMs(const Timestamp& t);

}  // namespace paradox
