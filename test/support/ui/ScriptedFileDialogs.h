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

    std::deque<std::string> answers;
    std::vector<Call> calls;
};
