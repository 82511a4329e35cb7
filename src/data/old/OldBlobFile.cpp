#include "data/old/OldBlobFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Paths.h"

namespace {

// An unnamed file in the temporary folder, gone with its descriptor however the program ends.
int OpenUnnamedFile() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    const std::string dir = ec ? std::string("/tmp") : folder.string();
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string path = dir + "/tesval-old-blobs-XXXXXX";
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(path.c_str());
    return fd;
}

}  // namespace

std::shared_ptr<OldBlobFile> OldBlobFile::Create() {
    const int fd = OpenUnnamedFile();
    if (fd < 0) return nullptr;
    return std::shared_ptr<OldBlobFile>(new OldBlobFile(fd));
}

OldBlobFile::~OldBlobFile() { ::close(fd_); }

bool OldBlobFile::Put(const char* data, size_t size, OldBlobSpan& span) {
    if (size > UINT32_MAX) return false;
    // Written at the known end, so a write that failed halfway leaves no gap in later spans.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(end_ + done));
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    span = {end_, static_cast<uint32_t>(size)};
    end_ += size;
    return true;
}

std::optional<std::vector<uint8_t>> OldBlobFile::Get(const OldBlobSpan& span) const {
    std::vector<uint8_t> bytes(span.size);
    if (!Paths::ReadAllAt(fd_, bytes.data(), bytes.size(), static_cast<long long>(span.offset)))
        return std::nullopt;
    return bytes;
}
