#pragma once
// Refusals to write that bind root too, as which the tests run: the immutable
// flag of a file or folder, and a folder bound read-only over itself in a
// child process's mount namespace. Where the system refuses them, the tests
// skip and say why.
#include <string>

// The immutable flag of a file or folder for a scope, or until Clear. Root may
// set it on most local file systems; where the system refuses, Refused() says why.
class ScopedImmutable {
public:
    explicit ScopedImmutable(std::string path);
    ~ScopedImmutable() { Clear(); }
    ScopedImmutable(const ScopedImmutable&) = delete;
    ScopedImmutable& operator=(const ScopedImmutable&) = delete;
    const std::string& Refused() const { return refused_; }
    // The flag taken away; what the system answered, empty for done.
    std::string Clear();

private:
    std::string Set(bool on);

    std::string path_;
    std::string refused_;
    bool set_ = false;
};

// In a child process (RunInChild): a mount namespace of its own, in which
// `folder` is bound read-only over itself, as a lab's share mounted read-only.
// Throws ChildSetupRefused naming the step the system refuses.
void BindReadOnlyOverItself(const std::string& folder);
// After BindReadOnlyOverItself: the binding writable again, as the share
// mounted read-write again. Throws ChildSetupRefused when the system refuses.
void RemountWritable(const std::string& folder);
// After BindReadOnlyOverItself: the binding read-only (again). Throws
// ChildSetupRefused when the system refuses.
void RemountReadOnly(const std::string& folder);
