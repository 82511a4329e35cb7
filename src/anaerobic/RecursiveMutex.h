/*
 * Lets the thread holding the lock take it again; each Lock needs its own Unlock.
 */
#pragma once
#include <mutex>

#include "anaerobic/Mutex.h"

class RecursiveMutex : public Mutex {
public:
    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};
