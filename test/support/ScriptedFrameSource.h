#pragma once
// A frame source for the USB reader's tests: it plays a script of frames,
// empty reads, failed reads and device events in order, answers opens as
// told and counts what the reader asked of it. The script is shared, so a
// test keeps adding to it and reading the counts while the reader owns the source.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <variant>
#include <vector>

#include "device/UsbFrameSource.h"

class FrameScript {
public:
    struct Empty {};
    struct Failure {};
    struct Event {
        int code;
    };
    using Step = std::variant<std::vector<std::uint8_t>, Empty, Failure, Event>;
    // What the next Open answers; Throw makes it throw.
    enum class OpenAnswer { Opened, NoDevice, Unusable, Throw };

    void Frame(std::vector<std::uint8_t> bytes) { Add(Step(std::move(bytes))); }
    void EmptyReads(int count) {
        for (int i = 0; i < count; ++i) Add(Empty{});
    }
    void FailRead() { Add(Failure{}); }
    void DeviceEvent(int code) { Add(Event{code}); }
    void AnswerNextOpen(OpenAnswer answer) {
        std::lock_guard lock(mutex_);
        openAnswers_.push_back(answer);
    }

    int Opens() const { return Count(opens_); }
    int Closes() const { return Count(closes_); }
    int Reads() const { return Count(reads_); }
    int Idles() const { return Count(idles_); }
    // The pauses the reader asked for without a device.
    std::vector<std::chrono::milliseconds> IdlePauses() const {
        std::lock_guard lock(mutex_);
        return idlePauses_;
    }
    bool Played() const {
        std::lock_guard lock(mutex_);
        return steps_.empty();
    }

private:
    friend class ScriptedFrameSource;

    void Add(Step step) {
        std::lock_guard lock(mutex_);
        steps_.push_back(std::move(step));
        added_.notify_all();
    }
    int Count(const int& counter) const {
        std::lock_guard lock(mutex_);
        return counter;
    }

    mutable std::mutex mutex_;
    std::condition_variable added_;
    std::deque<Step> steps_;
    std::deque<OpenAnswer> openAnswers_;
    int opens_ = 0, closes_ = 0, reads_ = 0, idles_ = 0;
    std::vector<std::chrono::milliseconds> idlePauses_;
};

class ScriptedFrameSource : public UsbFrameSource {
public:
    explicit ScriptedFrameSource(std::shared_ptr<FrameScript> script) : script_(std::move(script)) {}

    OpenResult Open(int) override {
        std::lock_guard lock(script_->mutex_);
        ++script_->opens_;
        if (script_->openAnswers_.empty()) return OpenResult::Opened;
        const auto answer = script_->openAnswers_.front();
        script_->openAnswers_.pop_front();
        switch (answer) {
            case FrameScript::OpenAnswer::Opened: return OpenResult::Opened;
            case FrameScript::OpenAnswer::NoDevice: return OpenResult::NoDevice;
            case FrameScript::OpenAnswer::Unusable: return OpenResult::Unusable;
            case FrameScript::OpenAnswer::Throw: break;
        }
        throw std::runtime_error("USB layer failed");
    }

    void Close() override {
        std::lock_guard lock(script_->mutex_);
        ++script_->closes_;
    }

    // Plays the next read step; an event next in line, or a script played to its
    // end (after waiting up to the read time-out for more), reads nothing.
    bool Read(Buffer& buffer, std::size_t& length) override {
        length = 0;
        std::unique_lock lock(script_->mutex_);
        ++script_->reads_;
        if (script_->steps_.empty()) script_->added_.wait_for(lock, kReadTimeout);
        if (script_->steps_.empty() || std::holds_alternative<FrameScript::Event>(script_->steps_.front()))
            return true;
        const FrameScript::Step step = std::move(script_->steps_.front());
        script_->steps_.pop_front();
        if (std::holds_alternative<FrameScript::Failure>(step)) return false;
        if (const auto* frame = std::get_if<std::vector<std::uint8_t>>(&step)) {
            length = std::min(frame->size(), buffer.size());
            std::copy_n(frame->begin(), length, buffer.begin());
        }
        return true;
    }

    int TakeEvent() override {
        std::lock_guard lock(script_->mutex_);
        if (script_->steps_.empty()) return kNoEvent;
        const auto* event = std::get_if<FrameScript::Event>(&script_->steps_.front());
        if (!event) return kNoEvent;
        const int code = event->code;
        script_->steps_.pop_front();
        return code;
    }

    // Counts the pause and takes a short one of its own, so a reader without a
    // device neither spins nor slows the test.
    void Idle(std::stop_token stop, std::chrono::milliseconds pause) override {
        {
            std::lock_guard lock(script_->mutex_);
            ++script_->idles_;
            script_->idlePauses_.push_back(pause);
        }
        UsbFrameSource::Idle(stop, std::chrono::milliseconds(1));
    }

private:
    std::shared_ptr<FrameScript> script_;
};
