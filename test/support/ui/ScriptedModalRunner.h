#pragma once
// Answers the dialogs that RunModal shows: each step of the script gets the
// shown dialog, fills it in and closes it; the dialog's result is returned.
// A dialog after the script is used up is cancelled. Installs itself for its lifetime.
#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/ui/ModalRunner.h"

class ScriptedModalRunner {
public:
    using Step = std::function<void(QDialog& dialog)>;

    ScriptedModalRunner() {
        InstallModalRunner([this](QDialog& dialog) {
            shown.push_back(dialog.objectName().toStdString());
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            if (steps.empty()) {
                dialog.reject();
            } else {
                Step step = std::move(steps.front());
                steps.pop_front();
                step(dialog);
            }
            const int result = dialog.result();
            dialog.hide();
            return result;
        });
    }
    ~ScriptedModalRunner() { InstallModalRunner({}); }
    ScriptedModalRunner(const ScriptedModalRunner&) = delete;
    ScriptedModalRunner& operator=(const ScriptedModalRunner&) = delete;

    std::deque<Step> steps;
    std::vector<std::string> shown;  // object names of the dialogs, in order
};
