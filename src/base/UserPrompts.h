#pragma once
// How core code tells the user something. The core shows no dialogs: the
// program installs its Qt implementation at start-up; until then, and in
// tools without a window, messages go to stderr. Tests install a recording fake.
#include <string>

// The picture beside a question's text.
enum class PromptIcon { None, Question, Information };

// The answer to a question about something not stored yet.
enum class StoreChoice { Store, Discard, Cancel };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A plain message box with the application title as caption.
    virtual void ShowMessage(const std::string& text) = 0;
    // A message box with its own caption.
    virtual void ShowMessage(const std::string& text, const std::string& caption) { ShowMessage(text); }
    // A question with OK and Cancel; true for OK. Nobody can answer without a
    // window, so the fallback shows the text and answers Cancel.
    virtual bool AskOkCancel(const std::string& text, const std::string& caption) {
        ShowMessage(text, caption);
        return false;
    }
    // A question with Yes and No; true for Yes. Without a window it shows the
    // text and answers No.
    virtual bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) {
        ShowMessage(text);
        return false;
    }
    // Yes the default, with the question icon.
    bool AskYesNo(const std::string& text) { return AskYesNo(text, true, PromptIcon::Question); }
    // A warning with a button captioned `storeCaption`, one captioned
    // `discardCaption` and Cancel, the default and the answer to Esc: a slip
    // of a key loses nothing. Without a window it shows the text and answers Cancel.
    virtual StoreChoice AskStoreDiscardCancel(const std::string& text, const std::string& storeCaption,
                                              const std::string& discardCaption) {
        ShowMessage(text);
        return StoreChoice::Cancel;
    }
    // A box with OK and the information icon.
    virtual void ShowInformation(const std::string& text) { ShowMessage(text); }
    // Resets the ergometer on port "COM<portNumber>" out of its special command
    // mode, with its status dialog; returns when the reset has finished.
    virtual void RunCommandModeReset(int portNumber) {}
    // A statement of the calling thread has waited a moment for another
    // program's lock on the database file, and waits on: the user is shown
    // that the program waits (the wait cursor) until WaitForLockEnded. Called
    // inside SQLite's busy handler, so it returns at once, runs no event loop
    // and shows no box; only the GUI thread's waits are shown.
    virtual void WaitForLockBegan() {}
    virtual void WaitForLockEnded() {}

    // The process-wide instance: the installed one, else the stderr fallback.
    static UserPrompts& Instance();
    // Installs `prompts` (not owned; nullptr restores the stderr fallback).
    static void Install(UserPrompts* prompts);
};

// Writes every message to stderr; used before the window exists and in tools.
class StderrPrompts : public UserPrompts {
public:
    using UserPrompts::ShowMessage;
    void ShowMessage(const std::string& text) override;
};
