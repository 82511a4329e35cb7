#pragma once
// What the main window and its start-up need of the user interface's
// application object: boxes, the wait cursor and ending the program. The
// program uses the message-box implementation; tests use a scripted fake.
// Texts are UTF-8; every box has the application title as its caption.
#include <string>

#include "base/UserPrompts.h"

class UiServices {
public:
    static constexpr const char* kApplicationTitle = "Tesval Test Software";

    virtual ~UiServices() = default;

    virtual void ShowMessage(const std::string& text, const std::string& caption = kApplicationTitle) = 0;
    virtual void ShowWarning(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;
    // The box for an exception that ended an operation.
    virtual void ShowException(const std::string& message) = 0;
    // Yes/No with a question icon; true for Yes.
    virtual bool AskYesNo(const std::string& text, bool yesIsDefault,
                          const std::string& caption = kApplicationTitle) = 0;
    // Yes/No with the chosen icon and the program's title; true for Yes.
    virtual bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) = 0;
    // OK/Cancel; true for OK.
    virtual bool AskOkCancel(const std::string& text, const std::string& caption) = 0;
    // Retry and a button captioned `quitCaption`, with a warning icon; true for Retry.
    virtual bool AskRetryQuit(const std::string& text, const std::string& quitCaption) = 0;
    // As UserPrompts::AskStoreDiscardCancel: a warning, Cancel the default.
    virtual StoreChoice AskStoreDiscardCancel(const std::string& text, const std::string& storeCaption,
                                              const std::string& discardCaption) = 0;
    // OK with the information icon.
    virtual void ShowInformation(const std::string& text) { ShowMessage(text); }

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Ends the event loops; the program ends once the current handler returns.
    virtual void TerminateApplication() = 0;
};

// Shows the boxes with QMessageBox, each with the normal cursor and the wait
// cursors on before it back after it; must be used on the GUI thread.
class QtUiServices : public UiServices {
public:
    void ShowMessage(const std::string& text, const std::string& caption = kApplicationTitle) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void ShowException(const std::string& message) override;
    bool AskYesNo(const std::string& text, bool yesIsDefault,
                  const std::string& caption = kApplicationTitle) override;
    bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    bool AskRetryQuit(const std::string& text, const std::string& quitCaption) override;
    StoreChoice AskStoreDiscardCancel(const std::string& text, const std::string& storeCaption,
                                      const std::string& discardCaption) override;
    void ShowInformation(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void TerminateApplication() override;
};
