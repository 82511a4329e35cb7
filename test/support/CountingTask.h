#pragma once
// A task for timer tests: counts its runs (from whichever thread runs it),
// after running an optional body.
#include <atomic>
#include <functional>

#include "anaerobic/runframe/Task.h"

class CountingTask : public Task {
public:
    explicit CountingTask(std::atomic<int>& runs, std::function<void()> body = {})
        : runs_(runs), body_(std::move(body)) {}
    void Run() override {
        if (body_) body_();
        ++runs_;
    }

private:
    std::atomic<int>& runs_;
    std::function<void()> body_;
};
