#pragma once
#include "anaerobic/runframe/Mutex.h"

// Holds a Mutex for a scope, also when an exception leaves it.
class Lock {
public:
    explicit Lock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~Lock() { mutex_.Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Mutex& mutex_;
};
