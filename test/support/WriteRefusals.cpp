/*
 * Makes the kernel refuse writes, by a file flag or by a read-only mount. Failures to set or clear
 * the flag come back as text, failed mount steps as ChildSetupRefused, both with the text of
 * errno. The remounts change the binding that BindReadOnlyOverItself made, so they belong in the
 * same mount namespace.
 */
#include "support/WriteRefusals.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/ChildProcess.h"

ScopedImmutable::ScopedImmutable(std::string path) : path_(std::move(path)) {
    refused_ = Set(true);
    set_ = refused_.empty();
}

std::string ScopedImmutable::Clear() {
    if (!set_) return {};
    // Reset first, so the destructor does not try again even when this attempt is refused.
    set_ = false;
    return Set(false);
}

std::string ScopedImmutable::Set(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("open: ") + std::strerror(errno);
    fsxattr attributes{};
    std::string refused;
    if (ioctl(fd, FS_IOC_FSGETXATTR, &attributes) != 0) {
        refused = std::string("reading its flags: ") + std::strerror(errno);
    } else {
        // Only the immutable bit changes; the other flags go back as they were read.
        attributes.fsx_xflags =
            on ? attributes.fsx_xflags | FS_XFLAG_IMMUTABLE : attributes.fsx_xflags & ~FS_XFLAG_IMMUTABLE;
        if (ioctl(fd, FS_IOC_FSSETXATTR, &attributes) != 0)
            refused = std::string("setting the immutable flag: ") + std::strerror(errno);
    }
    ::close(fd);
    return refused;
}

namespace {

[[noreturn]] void RefuseMountStep(const char* step) {
    throw ChildSetupRefused(std::string(step) + ": " + std::strerror(errno));
}

}  // namespace

void BindReadOnlyOverItself(const std::string& folder) {
    if (::unshare(CLONE_NEWNS) != 0) RefuseMountStep("a mount namespace of its own");
    // Without this, the mounts below could spread to the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) RefuseMountStep("private mounts");
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        RefuseMountStep("a bind mount");
    // A new bind mount ignores the read-only flag, so that takes a second call.
    RemountReadOnly(folder);
}

void RemountReadOnly(const std::string& folder) {
    // MS_BIND limits the change to this mount, not the whole file system under it.
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        RefuseMountStep("a read-only remount");
}

void RemountWritable(const std::string& folder) {
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
        RefuseMountStep("a read-write remount");
}
