#include "data/old/OldTable.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "base/FormatSettings.h"
#include "data/old/OldFolderEntries.h"

// An import looks up every person's rows: one pass per field instead of one per person.
struct OldTable::RowIndexes {
    std::mutex lock;
    // Field position → the rows by the field's text, in row order.
    std::map<size_t, std::unordered_map<std::string, std::vector<int>>> byField;
};

OldTable::OldTable(std::string name, std::vector<std::string> fieldNames)
    : name_(std::move(name)),
      fields_(std::move(fieldNames)),
      rows_(std::make_shared<std::vector<Row>>()),
      indexes_(std::make_shared<RowIndexes>()),
      blobsInFile_(std::make_shared<std::vector<BlobInFile>>()) {}

void OldTable::UseBlobFile(std::shared_ptr<const OldBlobFile> file) { blobFile_ = std::move(file); }

void OldTable::AddRow(Row row, const std::vector<StoredBlob>& stored) {
    row.resize(fields_.size());
    const int index = RowCount();
    const size_t first = blobsInFile_->size();
    for (const StoredBlob& blob : stored) {
        if (!blobFile_) throw std::logic_error("The old table " + name_ + " has no blob file.");
        if (blob.field >= row.size()) continue;
        row[blob.field] = OldBlob{};
        blobsInFile_->push_back({index, blob.field, blob.span});
    }
    std::sort(blobsInFile_->begin() + static_cast<std::ptrdiff_t>(first), blobsInFile_->end(),
              [](const BlobInFile& a, const BlobInFile& b) { return a.field < b.field; });
    rows_->push_back(std::move(row));
    const std::lock_guard<std::mutex> guard(indexes_->lock);
    indexes_->byField.clear();
}

OldTable::Row OldTable::RowAt(int row) const {
    Row copy = rows_->at(static_cast<size_t>(row));
    for (size_t field = 0; field < copy.size(); ++field)
        if (auto blob = BlobFromFile(row, field)) copy[field] = std::move(*blob);
    return copy;
}

bool OldTable::HasField(const std::string& field) const {
    for (const auto& f : fields_)
        if (strcasecmp(f.c_str(), field.c_str()) == 0) return true;
    return false;
}

size_t OldTable::Position(const std::string& field) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (strcasecmp(fields_[i].c_str(), field.c_str()) == 0) return i;
    throw OldTableError("The old table " + name_ + " has no field " + field + ".");
}

const OldValue& OldTable::At(int row, const std::string& field) const {
    const size_t position = Position(field);
    return rows_->at(static_cast<size_t>(row))[position];
}

std::optional<OldBlob> OldTable::BlobFromFile(int row, size_t field) const {
    if (blobsInFile_->empty()) return std::nullopt;
    const auto* inRow = std::get_if<OldBlob>(&rows_->at(static_cast<size_t>(row))[field]);
    if (!inRow || !inRow->empty()) return std::nullopt;
    const auto at = std::lower_bound(blobsInFile_->begin(), blobsInFile_->end(), std::pair(row, field),
                                     [](const BlobInFile& b, const std::pair<int, size_t>& key) {
                                         return std::pair(b.row, b.field) < key;
                                     });
    if (at == blobsInFile_->end() || at->row != row || at->field != field) return std::nullopt;
    auto bytes = blobFile_->Get(at->span);
    if (!bytes) throw OldTableError("A blob of an old table cannot be read back from its temporary file.");
    return bytes;
}

namespace {

struct ToText {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return Format::Float(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(OldDateTime v) const { return Format::DateTime(v.value); }
    std::string operator()(const OldBlob& b) const { return std::string(b.begin(), b.end()); }
    std::string operator()(OldLostBlob) const { return ""; }
};

struct ToFloat {
    const OldTable& t;
    double operator()(std::monostate) const { return 0; }
    double operator()(const std::string& s) const {
        if (s.empty()) return 0;
        if (auto v = Format::ParseFloat(s)) return *v;
        throw OldTableError("\"" + s + "\" in the old table " + t.Name() + " is not a number.");
    }
    double operator()(int64_t v) const { return static_cast<double>(v); }
    double operator()(double v) const { return v; }
    double operator()(bool v) const { return v ? 1 : 0; }
    double operator()(OldDateTime v) const { return v.value; }
    double operator()(const OldBlob&) const {
        throw OldTableError("A blob of the old table " + t.Name() + " was read as a number.");
    }
    double operator()(OldLostBlob) const { return (*this)(OldBlob{}); }
};

}  // namespace

std::string OldTable::AsString(int row, const std::string& field) const {
    if (auto blob = BlobFromFile(row, Position(field))) return std::string(blob->begin(), blob->end());
    return std::visit(ToText{}, At(row, field));
}

double OldTable::AsFloat(int row, const std::string& field) const {
    return std::visit(ToFloat{*this}, At(row, field));
}

int64_t OldTable::AsInteger(int row, const std::string& field) const {
    const OldValue& v = At(row, field);
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    double d = std::visit(ToFloat{*this}, v);
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw OldTableError("A value of the old table " + name_ + " is out of range.");
    return static_cast<int64_t>(std::trunc(d));
}

bool OldTable::AsBoolean(int row, const std::string& field) const {
    const OldValue& v = At(row, field);
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    if (const auto* s = std::get_if<std::string>(&v)) return strcasecmp(s->c_str(), "True") == 0;
    return AsFloat(row, field) != 0;
}

double OldTable::AsDateTime(int row, const std::string& field) const {
    return AsFloat(row, field);
}

OldBlob OldTable::AsBlob(int row, const std::string& field) const {
    if (auto blob = BlobFromFile(row, Position(field))) return std::move(*blob);
    const OldValue& v = At(row, field);
    if (const auto* b = std::get_if<OldBlob>(&v)) return *b;
    if (std::holds_alternative<std::monostate>(v) || std::holds_alternative<OldLostBlob>(v)) return {};
    std::string s = AsString(row, field);
    return OldBlob(s.begin(), s.end());
}

bool OldTable::IsLostBlob(int row, const std::string& field) const {
    return std::holds_alternative<OldLostBlob>(At(row, field));
}

std::vector<int> OldTable::RowsWhere(const std::string& field, const std::string& text) const {
    if (RowCount() == 0) return {};
    const size_t position = Position(field);

    const std::lock_guard<std::mutex> guard(indexes_->lock);
    auto [index, isNew] = indexes_->byField.try_emplace(position);
    if (isNew) {
        for (int r = 0; r < RowCount(); ++r) index->second[AsString(r, field)].push_back(r);
    }
    auto rows = index->second.find(text);
    return rows == index->second.end() ? std::vector<int>{} : rows->second;
}

std::vector<int> OldTable::RowsWhereNone(const std::string& field, const std::set<std::string>& texts) const {
    std::vector<int> rows;
    for (int r = 0; r < RowCount(); ++r)
        if (texts.count(AsString(r, field)) == 0) rows.push_back(r);
    return rows;
}

std::string FindOldTableFile(const std::string& folder, const std::string& fileName) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (IsOldFileNamed(name, fileName) && entry.is_regular_file(ec))
            return entry.path().string();
    }
    return "";
}
