/*
 * Turns typed cells into fixed-width Paradox records and has pxlib write them to a table file.
 * WriteTable describes the fields to pxlib, creates the files, then fills one record buffer per
 * row through Put. Length sets both the declared field widths and the offsets within the buffer,
 * so the two agree. Failures that pxlib reports for files, blobs and records become exceptions.
 */
#include "support/ParadoxWriter.h"

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/TextEncoding.h"

namespace paradox {
namespace {

// Only text has a width chosen by the caller; the other types have fixed sizes.
int Length(const Field& f) {
    switch (f.type) {
    case Type::Alpha: return f.alphaLength;
    case Type::Short: return 2;
    case Type::Long:
    case Type::Date: return 4;
    case Type::Number:
    case Type::Timestamp: return 8;
    case Type::Logical: return 1;
    case Type::Blob: return 10;
    }
    return 0;
}

char PxType(Type t) {
    switch (t) {
    case Type::Alpha: return pxfAlpha;
    case Type::Short: return pxfShort;
    case Type::Long: return pxfLong;
    case Type::Number: return pxfNumber;
    case Type::Logical: return pxfLogical;
    case Type::Date: return pxfDate;
    case Type::Timestamp: return pxfTimestamp;
    case Type::Blob: return pxfBLOb;
    }
    return pxfAlpha;
}

// Counts days so that 1 January of year 1 is day 1, not 0. Dates and timestamps both build on it.
long DayOf(int y, int m, int d) { return PX_GregorianToSdn(y, m, d) - PX_GregorianToSdn(1, 1, 1) + 1; }

// The cell's own type picks the pxlib call, and the field's type is not compared with it, so the
// caller must pair them. An empty cell (monostate) matches no branch and leaves the field's bytes
// as they were.
void Put(pxdoc_t* doc, char* data, int len, const Cell& cell) {
    if (const auto* s = std::get_if<std::string>(&cell)) {
        // pxlib takes a pointer to non-const characters, so it gets a converted local copy instead
        // of the caller's cell.
        std::string bytes = TextEncoding::Utf8ToCp1252(*s);
        PX_put_data_alpha(doc, data, len, bytes.data());
    } else if (const auto* i = std::get_if<int32_t>(&cell)) {
        // One cell type serves both integer fields, and the width tells them apart. A value for a
        // two-byte field has to fit in 16 bits.
        if (len == 2) PX_put_data_short(doc, data, len, static_cast<short>(*i));
        else PX_put_data_long(doc, data, len, *i);
    } else if (const auto* n = std::get_if<Number>(&cell)) {
        PX_put_data_double(doc, data, len, n->value);
    } else if (const auto* b = std::get_if<Logical>(&cell)) {
        PX_put_data_byte(doc, data, len, b->value ? 1 : 0);
    } else if (const auto* d = std::get_if<Date>(&cell)) {
        PX_put_data_long(doc, data, len, static_cast<int>(DayOf(d->year, d->month, d->day)));
    } else if (const auto* t = std::get_if<Timestamp>(&cell)) {
        PX_put_data_double(doc, data, len, TimestampMs(*t));
    } else if (const auto* blob = std::get_if<Blob>(&cell)) {
        std::string bytes = blob->bytes;
        if (PX_put_data_blob(doc, data, len, bytes.data(), static_cast<int>(bytes.size())) < 0)
            throw std::runtime_error("pxlib could not write a blob");
    }
}

}  // namespace

double TimestampMs(const Timestamp& t) {
    // The arithmetic is in double, as milliseconds since year 1 do not fit in 32 bits. 00:01:05 on
    // 1 January of year 1 is (86400 + 60 + 5) * 1000 = 86465000.
    return (static_cast<double>(DayOf(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 +
            t.second) * 1000.0;
}

void WriteTable(const std::string& folder, const std::string& name, const std::vector<Field>& fields,
                const std::vector<std::vector<Cell>>& rows) {
    pxdoc_t* doc = PX_new();
    if (!doc) throw std::runtime_error("pxlib could not start");
    // pxlib takes over the field array and the names, and frees them with free().
    auto* pxFields = static_cast<pxfield_t*>(std::calloc(fields.size(), sizeof(pxfield_t)));
    bool hasBlob = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        pxFields[i].px_fname = strdup(fields[i].name.c_str());
        pxFields[i].px_ftype = PxType(fields[i].type);
        pxFields[i].px_flen = Length(fields[i]);
        hasBlob = hasBlob || fields[i].type == Type::Blob;
    }
    const std::string dbPath = folder + "/" + name + ".DB";
    if (PX_create_file(doc, pxFields, static_cast<int>(fields.size()), dbPath.c_str(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        throw std::runtime_error("pxlib could not create " + dbPath);
    }
    // Matches the encoding that Put converts text to.
    PX_set_parameter(doc, "codepage", "1252");
    // The blob file has to be attached before the first row, because Put writes blobs while the
    // record is still being filled.
    if (hasBlob) {
        const std::string mbPath = folder + "/" + name + ".MB";
        if (PX_set_blob_file(doc, mbPath.c_str()) < 0) {
            PX_close(doc);
            PX_delete(doc);
            throw std::runtime_error("pxlib could not create " + mbPath);
        }
    }
    // A Long, a Short and a 40-byte Alpha give 4 + 2 + 40 = 46 bytes, with the fields at offsets
    // 0, 4 and 6.
    int recordSize = 0;
    for (const auto& f : fields) recordSize += Length(f);
    std::vector<char> record(static_cast<size_t>(recordSize));
    for (const auto& row : rows) {
        // The buffer is reused, so without this an empty or missing cell would repeat the previous
        // row's value.
        std::fill(record.begin(), record.end(), 0);
        int offset = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            // A row may be shorter than the field list: its missing cells stay zero while the
            // offset still moves on. Surplus cells are ignored.
            if (i < row.size()) Put(doc, record.data() + offset, Length(fields[i]), row[i]);
            offset += Length(fields[i]);
        }
        if (PX_put_record(doc, record.data()) < 0) throw std::runtime_error("pxlib could not write a record");
    }
    PX_close(doc);
    PX_delete(doc);
}

// The bytes run 3, 10, 17 and so on, wrapping after 255 at index 36 to 6 at index 37. As 7 is odd,
// 256 bytes in a row hold each value once; a shorter string covers only some of them.
std::string PatternBytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

}  // namespace paradox
