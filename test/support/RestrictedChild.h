#pragma once
// Runs part of a test in a forked child under a restriction the test process
// itself must not take on: tests run as root, which passes every permission
// check, and a file-size limit would reach the test's own files.
#include <functional>
#include <string>

enum class ChildRestriction {
    // A write beyond kChildFileSizeLimit bytes of a file fails with EFBIG (SIGXFSZ is ignored).
    FileSizeLimit,
    // The child runs as the unprivileged user and group 65534 (when the test runs as root).
    Unprivileged,
};

inline constexpr long kChildFileSizeLimit = 200;

// What `work` returned in the child; when the child could not take on the
// restriction, threw or did not end normally, a line that says so. The child
// holds only the calling thread: `work` must not wait for another.
std::string RunInRestrictedChild(ChildRestriction restriction, const std::function<std::string()>& work);

// For its lifetime `folder` is one the unprivileged child can reach from the
// system's temporary folder and search, and write in only when `childMayWrite`;
// then it is its owner's alone again.
class FolderForChild {
public:
    FolderForChild(std::string folder, bool childMayWrite);
    ~FolderForChild();
    FolderForChild(const FolderForChild&) = delete;
    FolderForChild& operator=(const FolderForChild&) = delete;

private:
    std::string folder_;
};
