#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/UserPrompts.h"

// Records every message and question instead of showing it and answers
// questions from a script; installs itself for its lifetime.
class RecordingPrompts : public UserPrompts {
public:
    struct Entry {
        std::string text;
        std::string caption;
        bool information = false;  // the OK box with the information icon
    };
    struct YesNo {
        std::string text;
        bool yesIsDefault;
        PromptIcon icon;
    };

    RecordingPrompts() { UserPrompts::Install(this); }
    ~RecordingPrompts() override { UserPrompts::Install(nullptr); }

    void ShowMessage(const std::string& text) override { Record(text, ""); }
    void ShowMessage(const std::string& text, const std::string& caption) override { Record(text, caption); }

    // Answers the OK/Cancel questions in order; Cancel once the script is used up.
    void ScriptOkCancel(std::initializer_list<bool> answers) {
        std::lock_guard lock(mutex_);
        okCancelAnswers_.insert(okCancelAnswers_.end(), answers);
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        Shown(text);
        std::lock_guard lock(mutex_);
        questions_.push_back({text, caption});
        if (okCancelAnswers_.empty()) return false;
        const bool ok = okCancelAnswers_.front();
        okCancelAnswers_.pop_front();
        return ok;
    }
    std::vector<Entry> Questions() const {
        std::lock_guard lock(mutex_);
        return questions_;
    }

    // Answers the Yes/No questions in order; No once the script is used up.
    void ScriptYesNo(std::initializer_list<bool> answers) {
        std::lock_guard lock(mutex_);
        yesNoAnswers_.insert(yesNoAnswers_.end(), answers);
    }
    bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) override {
        Shown(text);
        std::lock_guard lock(mutex_);
        yesNoQuestions_.push_back({text, yesIsDefault, icon});
        questions_.push_back({text, ""});
        if (yesNoAnswers_.empty()) return false;
        const bool yes = yesNoAnswers_.front();
        yesNoAnswers_.pop_front();
        return yes;
    }
    using UserPrompts::AskYesNo;
    std::vector<YesNo> YesNoQuestions() const {
        std::lock_guard lock(mutex_);
        return yesNoQuestions_;
    }
    void ShowInformation(const std::string& text) override {
        Shown(text);
        std::lock_guard lock(mutex_);
        messages_.push_back({text, "", true});
    }

    // Answers the store / discard / cancel questions in order; Cancel once the script is used up.
    void ScriptStoreChoices(std::initializer_list<StoreChoice> answers) {
        std::lock_guard lock(mutex_);
        storeAnswers_.insert(storeAnswers_.end(), answers);
    }
    StoreChoice AskStoreDiscardCancel(const std::string& text, const std::string& storeCaption,
                                      const std::string& discardCaption) override {
        Shown(text);
        std::lock_guard lock(mutex_);
        storeQuestions_.push_back({text, storeCaption, discardCaption});
        questions_.push_back({text, ""});
        if (storeAnswers_.empty()) return StoreChoice::Cancel;
        const StoreChoice answer = storeAnswers_.front();
        storeAnswers_.pop_front();
        return answer;
    }
    struct StoreQuestion {
        std::string text, storeCaption, discardCaption;
    };
    std::vector<StoreQuestion> StoreQuestions() const {
        std::lock_guard lock(mutex_);
        return storeQuestions_;
    }

    // Runs as each message or question comes, before it is recorded: a test's look at the world then.
    std::function<void(const std::string& text)> onShown;

    // Runs after a reset has been recorded (the test's stand-in for the reset itself).
    std::function<void(int portNumber)> onCommandModeReset;
    void RunCommandModeReset(int portNumber) override {
        {
            std::lock_guard lock(mutex_);
            resetPorts_.push_back(portNumber);
        }
        if (onCommandModeReset) onCommandModeReset(portNumber);
    }
    std::vector<int> ResetPorts() const {
        std::lock_guard lock(mutex_);
        return resetPorts_;
    }

    // Runs as a wait for another program's lock is shown (true) and as it
    // ends (false), inside the busy handler or where the statement returns:
    // a test may note it beside the boxes, or end the other program's lock there.
    std::function<void(bool began)> onLockWait;
    void WaitForLockBegan() override {
        ++lockWaitsBegun_;
        if (onLockWait) onLockWait(true);
    }
    void WaitForLockEnded() override {
        ++lockWaitsEnded_;
        if (onLockWait) onLockWait(false);
    }
    int LockWaitsBegun() const { return lockWaitsBegun_; }
    int LockWaitsEnded() const { return lockWaitsEnded_; }

    std::vector<Entry> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<std::string> Texts() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& m : messages_) out.push_back(m.text);
        return out;
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return messages_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

private:
    void Shown(const std::string& text) {
        if (onShown) onShown(text);
    }
    void Record(const std::string& text, const std::string& caption) {
        Shown(text);
        std::lock_guard lock(mutex_);
        messages_.push_back({text, caption});
    }

    mutable std::mutex mutex_;
    std::vector<Entry> messages_;
    std::vector<Entry> questions_;
    std::deque<bool> okCancelAnswers_;
    std::vector<YesNo> yesNoQuestions_;
    std::deque<bool> yesNoAnswers_;
    std::vector<StoreQuestion> storeQuestions_;
    std::deque<StoreChoice> storeAnswers_;
    std::vector<int> resetPorts_;
    std::atomic<int> lockWaitsBegun_{0};
    std::atomic<int> lockWaitsEnded_{0};
};
