#pragma once
// Where an anaerobic export goes: the user picks the clipboard or one of the
// offered files in the destination dialog. The program's implementation runs
// that dialog and uses the system clipboard; tests script one.
#include <optional>
#include <string>

class ExportDestination {
public:
    // The dialog's items before any is removed.
    enum Item { kClipboard = 0, kCompactFile = 1, kExtendedFile = 2, kRawFile = 3 };

    struct Choice {
        int item = kClipboard;  // index among the items offered
        std::string fileName;   // UTF-8 path; empty for the clipboard
    };

    virtual ~ExportDestination() = default;
    // Offers the items with the raw file removed when `rawAllowed` is false,
    // then the extended file when `extendedAllowed` is false, proposing
    // `defaultName` for a file; nullopt when the user cancels.
    virtual std::optional<Choice> Choose(const std::string& defaultName, bool extendedAllowed,
                                         bool rawAllowed) = 0;
    virtual void PutOnClipboard(const std::string& utf8Text) = 0;
};
