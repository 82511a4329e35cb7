#include "data/old/OldTableStream.h"

#include <cstring>
#include <utility>

#include "data/old/OldBlobFile.h"

namespace old_table_stream {

namespace {

enum Tag : char {
    kFields = 'F',
    kCounts = 'N',
    kBlobFileDamaged = 'W',
    kRow = 'R',
    kEnd = 'E',
    kError = 'X'
};
enum ValueType : char { kNull, kText, kInteger, kFloat, kLogical, kDateTime, kBlob, kLostBlob };

// A length beyond this is a broken stream, not a table of the old database.
constexpr uint32_t kLongest = 256u << 20;
constexpr uint32_t kMostFields = 4096;
// A shorter blob stays in memory: its place in the file and a read each cost more than it holds.
constexpr size_t kSmallestStoredBlob = 64;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutBytes(std::string& out, const void* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    out.append(static_cast<const char*>(data), size);
}
void PutDouble(std::string& out, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU64(out, bits);
}

struct ValueWriter {
    std::string& out;
    void operator()(std::monostate) const { out.push_back(kNull); }
    void operator()(const std::string& s) const {
        out.push_back(kText);
        PutBytes(out, s.data(), s.size());
    }
    void operator()(int64_t v) const {
        out.push_back(kInteger);
        PutU64(out, static_cast<uint64_t>(v));
    }
    void operator()(double v) const {
        out.push_back(kFloat);
        PutDouble(out, v);
    }
    void operator()(bool v) const {
        out.push_back(kLogical);
        out.push_back(v ? 1 : 0);
    }
    void operator()(OldDateTime v) const {
        out.push_back(kDateTime);
        PutDouble(out, v.value);
    }
    void operator()(const OldBlob& b) const {
        out.push_back(kBlob);
        PutBytes(out, b.data(), b.size());
    }
    void operator()(OldLostBlob) const { out.push_back(kLostBlob); }
};

// Reads from a window of the buffer; every read fails once the window is used up.
class Cursor {
public:
    Cursor(const std::string& bytes, size_t at) : bytes_(bytes), at_(at) {}
    size_t At() const { return at_; }
    bool U8(uint8_t& v) {
        if (at_ + 1 > bytes_.size()) return false;
        v = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U32(uint32_t& v) {
        if (at_ + 4 > bytes_.size()) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        return true;
    }
    bool U64(uint64_t& v) {
        if (at_ + 8 > bytes_.size()) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        return true;
    }
    bool Double(double& v) {
        uint64_t bits = 0;
        if (!U64(bits)) return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    // `tooLong` tells a length no stream of a table holds apart from one not all there yet.
    bool Bytes(std::string& v, bool& tooLong) {
        uint32_t size = 0;
        if (!U32(size)) return false;
        if (size > kLongest) {
            tooLong = true;
            return false;
        }
        if (at_ + size > bytes_.size()) return false;
        v.assign(bytes_, at_, size);
        at_ += size;
        return true;
    }

private:
    const std::string& bytes_;
    size_t at_;
};

}  // namespace

void Writer::Fields(const std::vector<std::string>& names) {
    bytes_.push_back(kFields);
    PutU32(bytes_, static_cast<uint32_t>(names.size()));
    for (const std::string& name : names) PutBytes(bytes_, name.data(), name.size());
}

void Writer::Counts(const OldTable::RecordCounts& counts) {
    bytes_.push_back(kCounts);
    PutU32(bytes_, static_cast<uint32_t>(counts.header));
    PutU32(bytes_, static_cast<uint32_t>(counts.blocks));
}

void Writer::BlobFileDamaged() { bytes_.push_back(kBlobFileDamaged); }

void Writer::Row(const OldTable::Row& row) {
    bytes_.push_back(kRow);
    PutU32(bytes_, static_cast<uint32_t>(row.size()));
    for (const OldValue& value : row) std::visit(ValueWriter{bytes_}, value);
}

void Writer::End() { bytes_.push_back(kEnd); }

void Writer::Error(OldTableError::Kind kind, const std::string& message) {
    bytes_.push_back(kError);
    bytes_.push_back(static_cast<char>(kind));
    PutBytes(bytes_, message.data(), message.size());
}

std::string Writer::Take() { return std::exchange(bytes_, std::string()); }

void Writer::TakeInto(std::string& out) {
    out.swap(bytes_);
    bytes_.clear();
}

Parser::State Parser::Feed(const char* data, size_t size) {
    if (state_ != State::Reading) return state_;
    buffer_.append(data, size);
    while (state_ == State::Reading && ParseRecord()) {}
    // What was parsed is dropped now and then, not after every record.
    if (consumed_ > (1u << 20) || consumed_ == buffer_.size()) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    return state_;
}

void Parser::Fail(const std::string& message) {
    state_ = State::Failed;
    table_.reset();
    if (!error_)
        error_ = OldTableError("The old table " + tableName_ + " came in a broken stream: " + message);
}

std::vector<OldTable::StoredBlob> Parser::StoreBlobs(OldTable::Row& row) {
    std::vector<OldTable::StoredBlob> stored;
    if (blobs_ != Blobs::InTemporaryFile) return stored;
    for (size_t field = 0; field < row.size(); ++field) {
        auto* blob = std::get_if<OldBlob>(&row[field]);
        if (!blob || blob->size() < kSmallestStoredBlob) continue;
        if (!blobFile_) {
            blobFile_ = OldBlobFile::Create();
            if (!blobFile_) {
                blobs_ = Blobs::InMemory;  // no temporary file here: memory holds them, as before
                return stored;
            }
            table_->UseBlobFile(blobFile_);
        }
        OldBlobSpan span;
        if (!blobFile_->Put(reinterpret_cast<const char*>(blob->data()), blob->size(), span)) continue;
        stored.push_back({field, span});
        OldBlob().swap(*blob);
    }
    return stored;
}

bool Parser::ParseRecord() {
    Cursor in(buffer_, consumed_);
    uint8_t tag = 0;
    if (!in.U8(tag)) return false;
    bool tooLong = false;
    switch (tag) {
        case kFields: {
            uint32_t count = 0;
            if (!in.U32(count)) return false;
            if (table_ || count == 0 || count > kMostFields) {
                Fail("field names");
                return false;
            }
            std::vector<std::string> names(count);
            for (std::string& name : names)
                if (!in.Bytes(name, tooLong)) {
                    if (tooLong) Fail("a field name");
                    return false;
                }
            table_ = std::make_unique<OldTable>(tableName_, std::move(names));
            break;
        }
        case kCounts: {
            uint32_t header = 0, blocks = 0;
            if (!in.U32(header) || !in.U32(blocks)) return false;
            if (!table_) {
                Fail("the record counts before the fields");
                return false;
            }
            table_->SetCounts({static_cast<int>(header), static_cast<int>(blocks)});
            break;
        }
        case kBlobFileDamaged: blobFileDamaged_ = true; break;
        case kRow: {
            uint32_t count = 0;
            if (!in.U32(count)) return false;
            if (!table_ || count > table_->FieldNames().size()) {
                Fail("a row");
                return false;
            }
            OldTable::Row row;
            row.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                uint8_t type = 0;
                if (!in.U8(type)) return false;
                switch (type) {
                    case kNull: row.emplace_back(std::monostate{}); break;
                    case kText: {
                        std::string text;
                        if (!in.Bytes(text, tooLong)) break;
                        row.emplace_back(std::move(text));
                        break;
                    }
                    case kInteger: {
                        uint64_t v = 0;
                        if (!in.U64(v)) break;
                        row.emplace_back(static_cast<int64_t>(v));
                        break;
                    }
                    case kFloat: {
                        double v = 0;
                        if (!in.Double(v)) break;
                        row.emplace_back(v);
                        break;
                    }
                    case kLogical: {
                        uint8_t v = 0;
                        if (!in.U8(v)) break;
                        row.emplace_back(v != 0);
                        break;
                    }
                    case kDateTime: {
                        double v = 0;
                        if (!in.Double(v)) break;
                        row.emplace_back(OldDateTime{v});
                        break;
                    }
                    case kBlob: {
                        std::string bytes;
                        if (!in.Bytes(bytes, tooLong)) break;
                        row.emplace_back(OldBlob(bytes.begin(), bytes.end()));
                        break;
                    }
                    case kLostBlob: row.emplace_back(OldLostBlob{}); break;
                    default: Fail("a value"); return false;
                }
                if (row.size() != i + 1) {
                    if (tooLong) Fail("a value's length");
                    return false;
                }
            }
            const std::vector<OldTable::StoredBlob> stored = StoreBlobs(row);
            table_->AddRow(std::move(row), stored);
            break;
        }
        case kEnd:
            if (!table_) {
                Fail("the end before the fields");
                return false;
            }
            state_ = State::Done;
            break;
        case kError: {
            uint8_t kind = 0;
            std::string message;
            if (!in.U8(kind)) return false;
            if (!in.Bytes(message, tooLong)) {
                if (tooLong) Fail("an error");
                return false;
            }
            if (kind > static_cast<uint8_t>(OldTableError::Kind::BadHeader))
                kind = static_cast<uint8_t>(OldTableError::Kind::Damaged);
            error_ = OldTableError(message, static_cast<OldTableError::Kind>(kind));
            state_ = State::Failed;
            table_.reset();
            break;
        }
        default: Fail("an unknown record"); return false;
    }
    consumed_ = in.At();
    return true;
}

}  // namespace old_table_stream
