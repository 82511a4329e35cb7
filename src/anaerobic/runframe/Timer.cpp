/*
 * Owns the task and runs it at each Fire; without a task Fire does nothing.
 */
#include "anaerobic/runframe/Timer.h"

Timer::Timer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs)
    : task_(std::move(task)), interval_(intervalMs) {}

Timer::~Timer() = default;

void Timer::Fire() {
    if (task_) task_->Run();
}
