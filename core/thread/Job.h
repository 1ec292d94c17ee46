#pragma once
// Work handed to the worker pool: the pool calls Run with the argument pushed beside the job. The
// argument is pointer-sized because callers usually pass the object to work on.
#include <cstdint>

class cJob {
public:
    virtual void Run(uintptr_t argument) = 0;

protected:
    // Jobs are owned by their callers, never deleted through this base.
    ~cJob() = default;
};
