#pragma once
// The blobs of an old table kept in an unnamed temporary file instead of the
// program's memory. An import holds every table it reads until it is done,
// and the samples of ten thousand persons' tests are hundreds of megabytes;
// each blob is read back once, when its test is imported.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Where a blob lies in an OldBlobFile.
struct OldBlobSpan {
    uint64_t offset = 0;
    uint32_t size = 0;
};

class OldBlobFile {
public:
    // Null when no temporary file can be made: the caller keeps its blobs in memory.
    static std::shared_ptr<OldBlobFile> Create();

    ~OldBlobFile();
    OldBlobFile(const OldBlobFile&) = delete;
    OldBlobFile& operator=(const OldBlobFile&) = delete;

    // Appends the bytes; false, and nothing kept, when they cannot be written
    // (a full disk): the caller keeps that blob in memory.
    bool Put(const char* data, size_t size, OldBlobSpan& span);
    // Bytes put before; none when the file cannot be read back.
    std::optional<std::vector<uint8_t>> Get(const OldBlobSpan& span) const;

private:
    explicit OldBlobFile(int fd) : fd_(fd) {}

    int fd_;
    uint64_t end_ = 0;
};
