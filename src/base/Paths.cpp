#include "base/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Paths {
namespace {

std::string WithSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string ProgramFolder() {
    if (auto dir = Env("TESVAL_PROGRAM_DIR"); !dir.empty()) return WithSlash(dir);
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return WithSlash(exe.parent_path().string());
}

std::string UserDocumentsFolder() {
    if (auto dir = Env("XDG_DOCUMENTS_DIR"); !dir.empty()) return WithSlash(dir);
    const std::string home = Env("HOME");
    return WithSlash(Join(home.empty() ? "/tmp" : home, "Documents"));
}

std::string CommonDocumentsFolder() {
    if (auto dir = Env("TESVAL_COMMON_DOCUMENTS_DIR"); !dir.empty()) return WithSlash(dir);
    // A moved settings root holds both first-start choices, so nothing lands outside it.
    if (auto root = Env("TESVAL_SETTINGS_ROOT"); !root.empty()) return WithSlash(root);
    return "/srv/";
}

std::string SettingsRoot() {
    if (auto root = Env("TESVAL_SETTINGS_ROOT"); !root.empty()) return WithSlash(root);
    return WithSlash(Join(UserDocumentsFolder(), "Tesval"));
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash) return a + b.substr(1);
    if (aSlash || bSlash) return a + b;
    return a + "/" + b;
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool ReadFile(const std::string& path, std::string& bytes, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16384];
    ssize_t n;
    size_t total = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        total += static_cast<size_t>(n);
        if (total > limit) {
            errno = EFBIG;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    const int readError = errno;
    ::close(fd);
    errno = readError;  // the caller may name why the read failed
    return n == 0;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAllAt(int fd, void* into, size_t size, long long at) {
    auto* next = static_cast<unsigned char*>(into);
    size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, next + done, size - done, static_cast<off_t>(at + static_cast<long long>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool IsWritableDirectory(const std::string& path) {
    return IsDirectory(path) && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace Paths
