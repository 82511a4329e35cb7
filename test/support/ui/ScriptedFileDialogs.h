#pragma once
// Save dialogs answered from a script ("" = cancelled once it is used up);
// records what each dialog was asked with. Installs itself for its lifetime.
#include <deque>
#include <string>
#include <vector>

#include "base/ui/FileDialogs.h"

class ScriptedFileDialogs : public FileDialogs {
public:
    struct Call {
        std::string filter;
        std::string defaultSuffix;
    };

    ScriptedFileDialogs() { FileDialogs::Install(this); }
    ~ScriptedFileDialogs() override { FileDialogs::Install(nullptr); }

    std::string GetSaveFileName(QWidget*, const std::string& filter, const std::string& defaultSuffix) override {
        calls.push_back({filter, defaultSuffix});
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::string GetOpenOrNewFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                     const std::string& defaultSuffix, const std::string& directory) override {
        titles.push_back(title);
        directories.push_back(directory);
        return GetSaveFileName(parent, filter, defaultSuffix);
    }

    std::string GetSaveFileNameIn(QWidget* parent, const std::string& title, const std::string& filter,
                                  const std::string& defaultSuffix, const std::string& directory,
                                  const std::string& proposedName,
                                  Overwrite overwrite = Overwrite::Confirm) override {
        titles.push_back(title);
        directories.push_back(directory);
        proposals.push_back(proposedName);
        overwrites.push_back(overwrite);
        return GetSaveFileName(parent, filter, defaultSuffix);
    }

    std::deque<std::string> answers;
    std::vector<std::string> proposals;  // of the titled save dialogs
    std::vector<Overwrite> overwrites;   // of the titled save dialogs
    std::vector<std::string> titles;       // of the open and titled save dialogs
    std::vector<std::string> directories;  // where the open dialogs started
    std::vector<Call> calls;
};
