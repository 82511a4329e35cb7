#pragma once
#include <deque>
#include <string>
#include <vector>

#include "base/ui/UiServices.h"

// Records every box instead of showing it and answers the questions from a
// script: Yes/No in order, then the default button; OK/Cancel in order, then Cancel.
class ScriptedUiServices : public UiServices {
public:
    enum class Kind { Message, Warning, Error, Exception, YesNo, OkCancel, Information };
    struct Box {
        Kind kind;
        std::string text;
        std::string caption;
        bool yesIsDefault = false;
        PromptIcon icon = PromptIcon::None;
    };

    void ShowMessage(const std::string& text, const std::string& caption = kApplicationTitle) override {
        boxes.push_back({Kind::Message, text, caption});
    }
    void ShowWarning(const std::string& text) override { boxes.push_back({Kind::Warning, text, kApplicationTitle}); }
    void ShowError(const std::string& text) override { boxes.push_back({Kind::Error, text, kApplicationTitle}); }
    void ShowException(const std::string& message) override {
        boxes.push_back({Kind::Exception, message, kApplicationTitle});
    }
    bool AskYesNo(const std::string& text, bool yesIsDefault) override {
        return AskYesNo(text, yesIsDefault, PromptIcon::Question);
    }
    bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) override {
        boxes.push_back({Kind::YesNo, text, kApplicationTitle, yesIsDefault, icon});
        if (yesNoAnswers.empty()) return yesIsDefault;
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        boxes.push_back({Kind::OkCancel, text, caption});
        if (okCancelAnswers.empty()) return false;
        const bool ok = okCancelAnswers.front();
        okCancelAnswers.pop_front();
        return ok;
    }
    void ShowInformation(const std::string& text) override {
        boxes.push_back({Kind::Information, text, kApplicationTitle, false, PromptIcon::Information});
    }
    void BeginWaitCursor() override { ++waitCursorDepth; }
    void EndWaitCursor() override { --waitCursorDepth; }
    void TerminateApplication() override { ++terminations; }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Box& b : boxes) out.push_back(b.text);
        return out;
    }
    std::vector<std::string> Texts(Kind kind) const {
        std::vector<std::string> out;
        for (const Box& b : boxes)
            if (b.kind == kind) out.push_back(b.text);
        return out;
    }

    std::vector<Box> boxes;
    std::deque<bool> yesNoAnswers;
    std::deque<bool> okCancelAnswers;
    int waitCursorDepth = 0;
    int terminations = 0;
};
