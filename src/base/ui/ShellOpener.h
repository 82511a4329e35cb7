#pragma once
// Opens a file with the desktop's associated program, or a web address in the
// browser. The result keeps the meaning of the platform shell's answer that
// the commands test for: kFileNotFound for a missing file, anything else
// counts as started. A file the desktop has no program for is the opener's
// own message, naming the file, as the platform shell shows its own.
#include <memory>
#include <string>
#include <vector>

class ShellOpener {
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kStarted = 42;
    static constexpr int kNoAssociation = 31;

    // `opener` is the desktop's command that opens a file given as its last
    // argument with the program meant for it, and fails when there is none.
    explicit ShellOpener(std::vector<std::string> opener = {"xdg-open"});
    virtual ~ShellOpener() = default;
    // `path` is UTF-8. The opener answers later; its failure is then shown.
    virtual int Open(const std::string& path);
    // `url` is an http or https address; anything else is refused with kNoAssociation.
    virtual int OpenWebAddress(const std::string& url);
    // True while the opener of a file this object opened has not answered.
    bool Opening() const { return *running_ > 0; }

private:
    std::vector<std::string> opener_;
    // Shared with the openers still running, which may outlive this object.
    std::shared_ptr<int> running_ = std::make_shared<int>(0);
};

// Opens `file` of the program folder; false when it is not there.
bool OpenInProgramFolder(ShellOpener& shell, const std::string& file);
