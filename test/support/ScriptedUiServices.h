/*
 * Plays the user in tests of code that shows boxes and asks questions. Every box goes through
 * Record before an answer is chosen, so a question is logged even when its script has run out. The
 * test fills the answer queues and the retry hook beforehand and reads the boxes and counters
 * afterwards. Nothing is locked, so calls and checks must not overlap between threads.
 */
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/ui/UiServices.h"

// Records every box instead of showing it and answers the questions from a
// script: Yes/No in order, then the default button; OK/Cancel in order, then Cancel.
class ScriptedUiServices : public UiServices {
public:
    enum class Kind {
        Message,
        Warning,
        Error,
        Exception,
        YesNo,
        OkCancel,
        RetryQuit,
        Information,
        StoreDiscardCancel
    };
    // The methods fill this by position, so the order of the fields matters; those left out keep
    // their defaults.
    struct Box {
        Kind kind;
        std::string text;
        std::string caption;
        bool yesIsDefault = false;
        PromptIcon icon = PromptIcon::None;
        // The wait cursors on when the box came: a box under one tells the user to wait.
        int waitCursorDepth = 0;
    };

    void ShowMessage(const std::string& text, const std::string& caption = kApplicationTitle) override {
        Record({Kind::Message, text, caption});
    }
    void ShowWarning(const std::string& text) override { Record({Kind::Warning, text, kApplicationTitle}); }
    void ShowError(const std::string& text) override { Record({Kind::Error, text, kApplicationTitle}); }
    void ShowException(const std::string& message) override {
        Record({Kind::Exception, message, kApplicationTitle});
    }
    // Without an icon of its own, the question is recorded with the Question icon.
    bool AskYesNo(const std::string& text, bool yesIsDefault,
                  const std::string& caption = kApplicationTitle) override {
        return Answer({Kind::YesNo, text, caption, yesIsDefault, PromptIcon::Question});
    }
    bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) override {
        return Answer({Kind::YesNo, text, kApplicationTitle, yesIsDefault, icon});
    }
    // Serves both AskYesNo overloads. With yesNoAnswers holding only false, the first question
    // gets false and a second with yesIsDefault true gets true.
    bool Answer(Box box) {
        Record(box);
        const bool yesIsDefault = box.yesIsDefault;
        if (yesNoAnswers.empty()) return yesIsDefault;
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        Record({Kind::OkCancel, text, caption});
        if (okCancelAnswers.empty()) return false;
        const bool ok = okCancelAnswers.front();
        okCancelAnswers.pop_front();
        return ok;
    }
    // Runs onRetryQuit (the test changes the world), then answers Retry while retries are left.
    bool AskRetryQuit(const std::string& text, const std::string& quitCaption) override {
        // The caption of the quit button is kept in the box's caption field.
        Record({Kind::RetryQuit, text, quitCaption});
        // The hook runs before the count is checked, so it can still grant a retry, and it also
        // runs for the box answered with Quit. With retries at 2 there are three boxes and three
        // hook calls, answered true, true, false.
        if (onRetryQuit) onRetryQuit();
        if (retries == 0) return false;
        --retries;
        return true;
    }
    void ShowInformation(const std::string& text) override {
        Record({Kind::Information, text, kApplicationTitle, false, PromptIcon::Information});
    }
    // In order from storeChoices, then Cancel.
    StoreChoice AskStoreDiscardCancel(const std::string& text, const std::string&,
                                      const std::string&) override {
        // The other two strings are not recorded.
        Record({Kind::StoreDiscardCancel, text, kApplicationTitle});
        if (storeChoices.empty()) return StoreChoice::Cancel;
        const StoreChoice choice = storeChoices.front();
        storeChoices.pop_front();
        return choice;
    }
    void Record(Box box) {
        // Overwrites whatever depth the box came with, so callers need not fill it in.
        box.waitCursorDepth = waitCursorDepth;
        boxes.push_back(std::move(box));
    }
    void BeginWaitCursor() override {
        ++waitCursorDepth;
        // Never goes down, so a test can still see a wait cursor that has already ended.
        ++waitCursorsBegun;
    }
    // There is no floor: an End without its Begin leaves the depth at -1, where a test can see it.
    void EndWaitCursor() override { --waitCursorDepth; }
    // Only counts and returns, so the calling code runs on after it.
    void TerminateApplication() override { ++terminations; }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Box& b : boxes) out.push_back(b.text);
        return out;
    }
    // The texts of one kind, in the order the boxes came.
    std::vector<std::string> Texts(Kind kind) const {
        std::vector<std::string> out;
        for (const Box& b : boxes)
            if (b.kind == kind) out.push_back(b.text);
        return out;
    }

    std::vector<Box> boxes;
    std::deque<bool> yesNoAnswers;
    std::deque<bool> okCancelAnswers;
    std::deque<StoreChoice> storeChoices;
    int retries = 0;
    std::function<void()> onRetryQuit;
    int waitCursorDepth = 0;
    int waitCursorsBegun = 0;
    int terminations = 0;
};
