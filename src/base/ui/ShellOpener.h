#pragma once
// Opens a file with the desktop's associated program, or a web address in the
// browser. The result keeps the meaning of the platform shell's answer that
// the commands test for: kFileNotFound for a missing file, anything else
// counts as started.
#include <string>

class ShellOpener {
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kStarted = 42;
    static constexpr int kNoAssociation = 31;

    virtual ~ShellOpener() = default;
    // `path` is UTF-8.
    virtual int Open(const std::string& path);
    // `url` is an http or https address; anything else is refused with kNoAssociation.
    virtual int OpenWebAddress(const std::string& url);
};

// Opens `file` of the program folder; false when it is not there.
bool OpenInProgramFolder(ShellOpener& shell, const std::string& file);
