#pragma once
// The sprint ergometer's link for a reader on another thread. The test feeds
// bytes into the shared line while the reader runs; a read of an empty line
// waits a moment for more (as a quiet port does), then gives the blank, and
// gives up at once when the reading thread is told to stop (LinkCancel).
// Every DropLoad is recorded. The line outlives the link the reader owns.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "device/BikeInterface.h"
#include "device/LinkCancel.h"

class FakeBikeLine {
public:
    static constexpr std::uint8_t kBlank = 0x20;

    void Feed(const std::vector<std::uint8_t>& bytes) {
        {
            std::lock_guard lock(mutex_);
            bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        }
        changed_.notify_all();
    }
    // How long a read of the empty line waits for a byte.
    void SetQuietWait(std::chrono::milliseconds wait) {
        std::lock_guard lock(mutex_);
        quietWait_ = wait;
    }
    // A failed line gives the blank at once.
    void SetFailed(bool failed) {
        {
            std::lock_guard lock(mutex_);
            failed_ = failed;
        }
        changed_.notify_all();
    }
    int DropLoads() const {
        std::lock_guard lock(mutex_);
        return dropLoads_;
    }
    std::size_t Reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    bool Drained() const {
        std::lock_guard lock(mutex_);
        return bytes_.empty();
    }

    std::uint8_t Read() {
        std::unique_lock lock(mutex_);
        ++reads_;
        if (!failed_ && bytes_.empty() && !LinkCancel::Requested())
            changed_.wait_for(lock, quietWait_, [this] { return failed_ || !bytes_.empty(); });
        if (failed_ || bytes_.empty()) return kBlank;
        const std::uint8_t byte = bytes_.front();
        bytes_.pop_front();
        return byte;
    }
    void DropLoad() {
        std::lock_guard lock(mutex_);
        ++dropLoads_;
    }
    bool Failed() const {
        std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::uint8_t> bytes_;
    std::chrono::milliseconds quietWait_{5};
    std::size_t reads_ = 0;
    int dropLoads_ = 0;
    bool failed_ = false;
};

class FakeBikeLink : public BikeInterface {
public:
    explicit FakeBikeLink(std::shared_ptr<FakeBikeLine> line) : line_(std::move(line)) {}

    std::uint8_t ReadByte() override { return line_->Read(); }
    bool DropLoad() override {
        line_->DropLoad();
        return true;
    }
    bool LinkFailed() const override { return line_->Failed(); }

private:
    std::shared_ptr<FakeBikeLine> line_;
};
