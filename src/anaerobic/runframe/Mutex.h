#pragma once

// A lock of the anaerobic run. Every one is re-entrant: the thread that holds
// it may lock it again and unlocks it as often.
class Mutex {
public:
    virtual ~Mutex() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};
