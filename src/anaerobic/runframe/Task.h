#pragma once

// A unit of work, run by whoever holds it.
class Task {
public:
    virtual ~Task() = default;
    virtual void Run() = 0;
};
