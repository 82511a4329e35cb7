#pragma once
// The program's UserPrompts: core code may tell the user something from any
// thread. A call from another thread waits while the GUI thread shows the box,
// so a thread that the GUI thread joins must never call it.
#include <functional>

#include "base/UserPrompts.h"

class UiServices;

class QtUserPrompts : public UserPrompts {
public:
    // Resets the ergometer on a port; runs on the GUI thread.
    using CommandModeReset = std::function<void(int portNumber)>;

    QtUserPrompts(UiServices& ui, CommandModeReset commandModeReset)
        : ui_(ui), commandModeReset_(std::move(commandModeReset)) {}

    void ShowMessage(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) override;
    using UserPrompts::AskYesNo;
    StoreChoice AskStoreDiscardCancel(const std::string& text, const std::string& storeCaption,
                                      const std::string& discardCaption) override;
    void ShowInformation(const std::string& text) override;
    void RunCommandModeReset(int portNumber) override;
    // Through the services' wait cursor, on the GUI thread only.
    void WaitForLockBegan() override;
    void WaitForLockEnded() override;

private:
    UiServices& ui_;
    CommandModeReset commandModeReset_;
    // The lock waits whose wait cursor is on.
    int lockWaitCursors_ = 0;
};
