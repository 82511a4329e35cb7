/*
 * Two test doubles store what a run reports, so that a test can read it back afterwards. Each
 * class guards its own lists with one mutex, and the readers return copies, so a test may look
 * while another thread is still reporting. Order holds within a list but not between lists: a
 * state and a tick carry nothing that tells which came first.
 */
#pragma once
// The run's view and user interface as recorders, for tests without windows:
// every call is kept in order, from whichever thread it came.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "anaerobic/run/TestUserInterface.h"
#include "anaerobic/run/TestView.h"

class RecordingTestView : public TestView {
public:
    void OnStateChanged(int state) override { Record(states_, state); }
    void OnTick(std::int16_t seconds) override { Record(ticks_, static_cast<int>(seconds)); }
    void OnData(int cadence, int heartRate) override { Record(data_, std::make_pair(cadence, heartRate)); }
    void ShowInfo(const std::string& text) override { Record(infos_, text); }
    void ShowMessage(const std::string& text) override { Record(messages_, text); }
    void ShowLinkLost(bool lost) override { Record(links_, lost); }

    std::vector<int> States() const { return Copy(states_); }
    std::vector<int> Ticks() const { return Copy(ticks_); }
    // (cadence, heart rate) per call.
    std::vector<std::pair<int, int>> Data() const { return Copy(data_); }
    std::vector<std::string> Infos() const { return Copy(infos_); }
    std::vector<std::string> Messages() const { return Copy(messages_); }
    // true for each loss of the link, false for each return.
    std::vector<bool> Links() const { return Copy(links_); }

private:
    // The list is passed as an unread reference and touched only under the lock. V is deduced
    // apart from T, so a const string is copied in while a temporary pair is moved. The mutex is
    // not recursive: a caller must not already hold it.
    template <class T, class V>
    void Record(std::vector<T>& list, V&& value) {
        std::lock_guard lock(mutex_);
        list.push_back(std::forward<V>(value));
    }
    // Returns by value, since a reference would outlive the lock and could be read during a
    // push_back.
    template <class T>
    std::vector<T> Copy(const std::vector<T>& list) const {
        std::lock_guard lock(mutex_);
        return list;
    }

    mutable std::mutex mutex_;
    std::vector<int> states_, ticks_;
    std::vector<std::pair<int, int>> data_;
    std::vector<std::string> infos_, messages_;
    std::vector<bool> links_;
};

// Answers AskTestInfo with `answer`, writing the scripted texts.
class RecordingTestUserInterface : public TestUserInterface {
public:
    void OnStateChanged(int state) override {
        std::lock_guard lock(mutex_);
        states_.push_back(state);
    }
    void OnTick(std::int16_t seconds) override {
        std::lock_guard lock(mutex_);
        ticks_.push_back(seconds);
    }
    // Counts the question even when the answer is false; in that case both arguments keep what the
    // caller put in them.
    bool AskTestInfo(std::string& supervisor, std::string& information) override {
        std::lock_guard lock(mutex_);
        ++asked_;
        if (answer_) {
            supervisor = supervisor_;
            information = information_;
        }
        return answer_;
    }

    // The answer is not used up: it serves every later question until the next call, which
    // replaces both texts too, with empty ones if left out.
    void ScriptAnswer(bool answer, std::string supervisor = {}, std::string information = {}) {
        std::lock_guard lock(mutex_);
        answer_ = answer;
        supervisor_ = std::move(supervisor);
        information_ = std::move(information);
    }
    std::vector<int> States() const {
        std::lock_guard lock(mutex_);
        return states_;
    }
    std::vector<int> Ticks() const {
        std::lock_guard lock(mutex_);
        return ticks_;
    }
    int Asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> states_, ticks_;
    int asked_ = 0;
    bool answer_ = true;
    std::string supervisor_, information_;
};
