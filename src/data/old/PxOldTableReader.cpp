#include "data/old/PxOldTableReader.h"

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/Paths.h"
#include "base/TextEncoding.h"

namespace {

// pxlib counts 1 January of year 1 as day 1; our day 0 is 30 December 1899.
constexpr double kPxDayOfZero = 693594;
constexpr int kBlobChunk = 4096;

struct FileCloser {
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// pxlib reports through this handler even where it reads on (an unpadded
// blob file, for one); only its return values decide failure.
void IgnorePxMessage(pxdoc_t*, int, const char*, void*) {}

void PxFree(pxdoc_t* doc, void* p) {
    if (p) doc->free(doc, p);
}

class PxDoc {
public:
    PxDoc() : doc_(PX_new2(IgnorePxMessage, nullptr, nullptr, nullptr)) {}
    ~PxDoc() {
        if (!doc_) return;
        // pxlib 0.6.8 never frees the stream and header of a blob file given
        // by handle; the handle itself stays the caller's to close.
        if (pxblob_t* blob = doc_->px_blob) {
            PxFree(doc_, blob->mb_stream);
            blob->mb_stream = nullptr;
            PxFree(doc_, blob->mb_head);
            blob->mb_head = nullptr;
        }
        if (open_) PX_close(doc_);
        PX_delete(doc_);
    }
    PxDoc(const PxDoc&) = delete;
    PxDoc& operator=(const PxDoc&) = delete;
    pxdoc_t* get() const { return doc_; }
    void SetOpen() { open_ = true; }

private:
    pxdoc_t* doc_;
    bool open_ = false;
};

// A blob file handed to pxlib as a stream over the file itself: pxlib seeks to
// each blob and reads it, so the reader's memory stays the same however large
// the old database grows. pxlib 0.6.8 overruns a stack buffer on a blob file
// whose size is a multiple of 4 kB (its own writer makes such files); the
// stream reads one zero byte more there, which takes pxlib past that path,
// and it reads the blocks all the same.
class PaddedBlobStream {
public:
    // Null when the file cannot be opened; `stream` is the FILE's own, valid while it is open.
    static FilePtr Open(const std::string& path, const PaddedBlobStream*& stream) {
        stream = nullptr;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return nullptr;
        }
        const long long fileSize = st.st_size;
        auto* cookie =
            new PaddedBlobStream(fd, fileSize, fileSize % kBlobChunk == 0 ? fileSize + 1 : fileSize);
        FILE* file = fopencookie(cookie, "rb", {&Read, nullptr, &Seek, &Close});
        if (!file) {
            Close(cookie);
            return nullptr;
        }
        stream = cookie;
        return FilePtr(file);
    }

    // Whether the file holds every byte pxlib reads for a blob of `length`
    // bytes at `place` (its block's offset, and in a block of small blobs the
    // blob's entry in the block's table). pxlib takes a short read for a whole
    // one and goes on with what its buffers held before: a blob past the end
    // of a cut file read as lost, as empty or as other bytes, by what the
    // reader's stack held, differently from run to run.
    bool HoldsBlob(uint32_t place, uint32_t length) const {
        const long long block = place & 0xFFFFFF00u;
        unsigned char type = 0;
        if (!ReadAt(block, &type, 1)) return false;
        long long start = block + kOneBlobHead;
        if (type == 3) {
            unsigned char entry[5];
            if (!ReadAt(block + kSmallBlobsHead + (place & 0xFFu) * 5, entry, sizeof entry)) return false;
            start = block + entry[0] * 16LL;
        } else if (type != 2) {
            return true;  // pxlib reads no blob from any other block
        }
        return start + length <= fileSize_;
    }

private:
    // A block of one blob holds it after a head of 9 bytes; a block of small
    // blobs has a head of 12 bytes, then a 5-byte entry per blob, whose first
    // byte is the blob's place in 16-byte steps from the block's start.
    static constexpr long long kOneBlobHead = 9;
    static constexpr long long kSmallBlobsHead = 12;

    PaddedBlobStream(int fd, long long fileSize, long long size)
        : fd_(fd), fileSize_(fileSize), size_(size) {}

    bool ReadAt(long long at, unsigned char* into, size_t size) const {
        if (at < 0 || at + static_cast<long long>(size) > fileSize_) return false;
        return Paths::ReadAllAt(fd_, into, size, at);
    }

    static ssize_t Read(void* cookie, char* into, size_t want) {
        auto& s = *static_cast<PaddedBlobStream*>(cookie);
        const size_t n = static_cast<size_t>(
            std::min<long long>(static_cast<long long>(want), std::max(0LL, s.size_ - s.position_)));
        size_t done = 0;
        while (done < n && s.position_ + static_cast<long long>(done) < s.fileSize_) {
            const size_t inFile = std::min(n - done, static_cast<size_t>(s.fileSize_ - s.position_ - done));
            const ssize_t got = ::pread(s.fd_, into + done, inFile, static_cast<off_t>(s.position_ + done));
            if (got > 0)
                done += static_cast<size_t>(got);
            else if (got == 0)
                break;  // the file shrank while it was read: its end is where it now ends
            else if (errno != EINTR)
                return -1;
        }
        if (s.position_ + static_cast<long long>(done) >= s.fileSize_) {
            std::memset(into + done, 0, n - done);
            done = n;
        }
        s.position_ += static_cast<long long>(done);
        return static_cast<ssize_t>(done);
    }

    static int Seek(void* cookie, off64_t* offset, int whence) {
        auto& s = *static_cast<PaddedBlobStream*>(cookie);
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
        const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.position_ : s.size_;
        const long long to = base + static_cast<long long>(*offset);
        if (to < 0) return -1;
        s.position_ = to;
        *offset = to;
        return 0;
    }

    static int Close(void* cookie) {
        auto* s = static_cast<PaddedBlobStream*>(cookie);
        const int closed = ::close(s->fd_);
        delete s;
        return closed;
    }

    int fd_;
    long long fileSize_;
    long long size_;
    long long position_ = 0;
};

// The end of a blob field: the blob's place in the blob file (4 bytes), its
// length (4) and a modification number (2); a blob no longer than the field's
// bytes before these is held in the record itself.
struct BlobDescriptor {
    uint32_t place = 0;
    int32_t length = 0;
    int inRecord = 0;
};

BlobDescriptor DescriptorOf(const char* data, int fieldLength) {
    const auto* end = reinterpret_cast<const unsigned char*>(data + fieldLength - 10);
    const auto le32 = [](const unsigned char* at) {
        return static_cast<uint32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
    };
    return {le32(end), static_cast<int32_t>(le32(end + 4)), fieldLength - 10};
}

// `blobs` is the blob file pxlib reads, or null when the table has none that can be read.
OldValue ReadField(pxdoc_t* doc, const pxfield_t& f, char* data, const PaddedBlobStream* blobs) {
    switch (f.px_ftype) {
    case pxfAlpha: {
        char* s = nullptr;
        if (PX_get_data_alpha(doc, data, f.px_flen, &s) <= 0 || !s) return std::string();
        std::string text = TextEncoding::Cp1252ToUtf8(s);
        PxFree(doc, s);
        return text;
    }
    case pxfShort: {
        short v = 0;
        if (PX_get_data_short(doc, data, f.px_flen, &v) <= 0) return std::monostate{};
        return static_cast<int64_t>(v);
    }
    case pxfLong:
    case pxfAutoInc: {
        long v = 0;
        if (PX_get_data_long(doc, data, f.px_flen, &v) <= 0) return std::monostate{};
        return static_cast<int64_t>(v);
    }
    case pxfNumber:
    case pxfCurrency: {
        double v = 0;
        if (PX_get_data_double(doc, data, f.px_flen, &v) <= 0) return std::monostate{};
        return v;
    }
    case pxfLogical: {
        char v = 0;
        if (PX_get_data_byte(doc, data, f.px_flen, &v) <= 0) return std::monostate{};
        return v != 0;
    }
    case pxfDate: {
        long v = 0;
        if (PX_get_data_long(doc, data, f.px_flen, &v) <= 0) return std::monostate{};
        return OldDateTime{static_cast<double>(v) - kPxDayOfZero};
    }
    case pxfTimestamp: {
        double v = 0;
        if (PX_get_data_double(doc, data, f.px_flen, &v) <= 0) return std::monostate{};
        return OldDateTime{v / 86400000.0 - kPxDayOfZero};
    }
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic: {
        if (f.px_flen < 10) return OldBlob{};
        const BlobDescriptor descriptor = DescriptorOf(data, f.px_flen);
        if (!blobs) return descriptor.length != 0 ? OldValue{OldLostBlob{}} : OldValue{OldBlob{}};
        if (descriptor.length > descriptor.inRecord &&
            !blobs->HoldsBlob(descriptor.place, static_cast<uint32_t>(descriptor.length)))
            return OldLostBlob{};
        int mod = 0, size = 0;
        char* blob = nullptr;
        const int read = PX_get_data_blob(doc, data, f.px_flen, &mod, &size, &blob);
        if (read < 0) return OldLostBlob{};
        if (read == 0) return OldBlob{};
        // A block of a kind pxlib does not know gives no bytes of a blob the record has.
        if (!blob || size <= 0) {
            PxFree(doc, blob);
            return OldLostBlob{};
        }
        OldBlob bytes(blob, blob + size);
        PxFree(doc, blob);
        return bytes;
    }
    default:
        return std::monostate{};
    }
}

bool IsPxFieldType(int type) {
    constexpr int kTypes[] = {pxfAlpha,   pxfDate,      pxfShort,   pxfLong,        pxfCurrency, pxfNumber,
                              pxfLogical, pxfMemoBLOb,  pxfBLOb,    pxfFmtMemoBLOb, pxfOLE,      pxfGraphic,
                              pxfTime,    pxfTimestamp, pxfAutoInc, pxfBCD,         pxfBytes};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// A field of a type no table has, or fields that do not fill the record exactly,
// put every field at the wrong place: what they read would be another field's
// bytes, and rows matched by it (a person's group, a test's person) go astray.
void CheckPxHeader(const pxhead_t& head, const pxfield_t* fields, int fieldCount, const std::string& name) {
    const auto damaged = [&](const std::string& what) {
        return OldTableError("The header of the old table " + name + " is damaged: " + what + ".",
                             OldTableError::Kind::BadHeader);
    };
    if (head.px_filetype != pxfFileTypIndexDB && head.px_filetype != pxfFileTypNonIndexDB)
        throw damaged("it is no data table");
    if (fieldCount <= 0 || !fields) throw damaged("it has no fields");
    long long width = 0;
    for (int i = 0; i < fieldCount; ++i) {
        if (!IsPxFieldType(static_cast<unsigned char>(fields[i].px_ftype)))
            throw damaged("field " + std::to_string(i + 1) + " has no known type");
        width += fields[i].px_flen;
    }
    if (width != head.px_recordsize)
        throw damaged("its fields take " + std::to_string(width) + " bytes of records of " +
                      std::to_string(head.px_recordsize));
}

// The records pxlib's index of the data blocks holds, as it counts them.
int PxRecordsInBlocks(pxdoc_t* doc) {
    const auto* index = static_cast<const pxpindex_t*>(doc->px_indexdata);
    long long records = 0;
    for (int i = 0; index && i < doc->px_indexdatalen; ++i) records += index[i].numrecords;
    return static_cast<int>(std::min<long long>(records, INT_MAX));
}

}  // namespace

bool PxOldTableReader::IsSoundBlobFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const long long size = in.tellg();
    // Every block starts on a 4 kB boundary with its type (0 header, 2 one
    // blob, 3 small blobs, 4 free) and its length in 4 kB chunks; only the
    // last block may end early.
    long long offset = 0;
    int blocks = 0;
    while (offset < size) {
        unsigned char head[3] = {};
        in.seekg(offset);
        if (!in.read(reinterpret_cast<char*>(head), 3)) return false;
        const int type = head[0];
        const int chunks = head[1] | (head[2] << 8);
        if (blocks == 0 ? type != 0 : (type != 2 && type != 3 && type != 4)) return false;
        if (chunks < 1) return false;
        offset += static_cast<long long>(chunks) * kBlobChunk;
        ++blocks;
    }
    return blocks > 0;
}

std::unique_ptr<OldTable> PxOldTableReader::Open(const std::string& folder, const std::string& name) {
    std::unique_ptr<OldTable> table;
    Read(
        folder, name,
        [&](const std::vector<std::string>& names, const OldTable::RecordCounts& counts) {
            table = std::make_unique<OldTable>(name, names);
            table->SetCounts(counts);
        },
        [&](OldTable::Row& row) { table->AddRow(std::move(row)); });
    return table;
}

void PxOldTableReader::Read(const std::string& folder, const std::string& name, const FieldsRead& fieldsRead,
                            const RowRead& rowRead) {
    const std::string dbPath = FindOldTableFile(folder, name + ".DB");
    if (dbPath.empty())
        throw OldTableError("The old table " + name + " is missing in " + folder + ".",
                            OldTableError::Kind::Missing);
    FilePtr dbFile(std::fopen(dbPath.c_str(), "rb"));
    if (!dbFile) throw OldTableError("The old table " + name + " cannot be opened.");

    // Declared before the document, so it outlives it.
    FilePtr blobFile;
    PxDoc doc;
    if (!doc.get() || PX_open_fp(doc.get(), dbFile.get()) < 0)
        throw OldTableError("The old table " + name + " cannot be read.");
    doc.SetOpen();
    // pxlib reads a cut file as far as it goes, or reads garbage as a header: a table file is its
    // header and whole blocks, and one that is shorter lost rows on the way.
    const pxhead_t* head = doc.get()->px_head;
    std::error_code ec;
    const auto fileSize = static_cast<long long>(std::filesystem::file_size(dbPath, ec));
    if (!head || ec || head->px_headersize <= 0 || head->px_maxtablesize <= 0 ||
        fileSize <
            head->px_headersize + static_cast<long long>(head->px_fileblocks) * head->px_maxtablesize * 1024)
        throw OldTableError("The old table " + name + " is cut short or damaged.");

    const std::string mbPath = FindOldTableFile(folder, name + ".MB");
    const PaddedBlobStream* blobs = nullptr;
    if (!mbPath.empty()) {
        if (IsSoundBlobFile(mbPath)) {
            blobFile = PaddedBlobStream::Open(mbPath, blobs);
            if (blobFile && PX_set_blob_fp(doc.get(), blobFile.get()) < 0) blobs = nullptr;
        }
        if (!blobs && warning_) warning_(name);
    }

    const int fieldCount = PX_get_num_fields(doc.get());
    pxfield_t* fields = PX_get_fields(doc.get());
    CheckPxHeader(*head, fields, fieldCount, name);
    std::vector<std::string> names;
    for (int i = 0; i < fieldCount; ++i) names.emplace_back(TextEncoding::Cp1252ToUtf8(fields[i].px_fname ? fields[i].px_fname : ""));
    const int recordCount = PX_get_num_records(doc.get());
    fieldsRead(names, {recordCount, PxRecordsInBlocks(doc.get())});

    const int recordSize = PX_get_recordsize(doc.get());
    std::vector<char> record(static_cast<size_t>(recordSize > 0 ? recordSize : 1));
    for (int r = 0; r < recordCount; ++r) {
        int deleted = 0;
        pxdatablockinfo_t info;
        if (!PX_get_record2(doc.get(), r, record.data(), &deleted, &info)) break;
        // A damaged block number sends pxlib past the file's end, where it
        // "reads" a record of zeros: that is no record of the table.
        if (info.blockpos < head->px_headersize || info.recordpos + recordSize > fileSize) break;
        if (deleted) continue;
        std::vector<OldValue> row;
        int offset = 0;
        for (int i = 0; i < fieldCount; ++i) {
            if (offset + fields[i].px_flen > recordSize) break;
            row.push_back(ReadField(doc.get(), fields[i], record.data() + offset, blobs));
            offset += fields[i].px_flen;
        }
        rowRead(row);
    }
}
