#pragma once
// An export destination answered from a script: the choice (or a cancel) the
// user makes, with a record of what the exporter offered and what reached
// the clipboard.
#include <optional>
#include <string>
#include <vector>

#include "anaerobic/export/ExportDestination.h"

class ScriptedExportDestination : public ExportDestination {
public:
    struct Offer {
        std::string defaultName;
        bool extendedAllowed;
        bool rawAllowed;
    };

    std::optional<Choice> Choose(const std::string& defaultName, bool extendedAllowed,
                                 bool rawAllowed) override {
        offers.push_back({defaultName, extendedAllowed, rawAllowed});
        return choice;
    }
    void PutOnClipboard(const std::string& utf8Text) override { clipboard = utf8Text; }

    std::optional<Choice> choice;  // nullopt: the user cancels
    std::vector<Offer> offers;
    std::optional<std::string> clipboard;  // untouched until written
};
