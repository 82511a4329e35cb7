#pragma once
// The save-file dialog the windows ask for a destination. The program uses the
// Qt dialog; tests install a scripted one.
#include <string>

class QWidget;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Asks for a file to write, confirming before an existing file is replaced.
    // `filter` is in Qt form ("Text files (*.txt)"); `defaultSuffix` without a
    // dot is added to a name typed without one. "" when the user cancels.
    virtual std::string GetSaveFileName(QWidget* parent, const std::string& filter,
                                        const std::string& defaultSuffix) = 0;

    // Asks for a file to open; a name that does not exist yet may be given
    // (its folder must exist). Starts in `directory`. "" when the user cancels.
    virtual std::string GetOpenOrNewFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                             const std::string& defaultSuffix, const std::string& directory) = 0;

    // Whether a save dialog asks before an existing file is chosen; a caller
    // that never overwrites (it numbers the name instead) need not ask.
    enum class Overwrite { Confirm, DontAsk };

    // Asks for a file to write as GetSaveFileName does, under `title`, starting
    // in `directory` with `proposedName` filled in ("" proposes nothing).
    virtual std::string GetSaveFileNameIn(QWidget* parent, const std::string& title,
                                          const std::string& filter, const std::string& defaultSuffix,
                                          const std::string& directory, const std::string& proposedName,
                                          Overwrite overwrite = Overwrite::Confirm) = 0;

    // The installed instance, else the Qt dialogs.
    static FileDialogs& Instance();
    // Installs `dialogs` (not owned; nullptr restores the Qt dialogs).
    static void Install(FileDialogs* dialogs);
};

class QtFileDialogs : public FileDialogs {
public:
    std::string GetSaveFileName(QWidget* parent, const std::string& filter, const std::string& defaultSuffix) override;
    std::string GetOpenOrNewFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                     const std::string& defaultSuffix, const std::string& directory) override;
    std::string GetSaveFileNameIn(QWidget* parent, const std::string& title, const std::string& filter,
                                  const std::string& defaultSuffix, const std::string& directory,
                                  const std::string& proposedName,
                                  Overwrite overwrite = Overwrite::Confirm) override;
};

// Turns filters written as "description|pattern|description|pattern" into Qt
// form ("description (pattern);;..."); text without '|' is returned unchanged.
std::string QtFileFilter(const std::string& filter);
