#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "app/UserPrompts.h"

// Records every message instead of showing it; installs itself for its lifetime.
class RecordingPrompts : public UserPrompts {
public:
    struct Entry {
        std::string text;
        std::string caption;
    };

    RecordingPrompts() { UserPrompts::Install(this); }
    ~RecordingPrompts() override { UserPrompts::Install(nullptr); }

    void ShowMessage(const std::string& text) override { Record(text, ""); }
    void ShowMessage(const std::string& text, const std::string& caption) override { Record(text, caption); }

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
    void Record(const std::string& text, const std::string& caption) {
        std::lock_guard lock(mutex_);
        messages_.push_back({text, caption});
    }

    mutable std::mutex mutex_;
    std::vector<Entry> messages_;
};
