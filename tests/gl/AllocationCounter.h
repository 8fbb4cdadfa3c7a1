// Counts what the test's own thread allocates with operator new while a counter lives, for the
// tests that hold a warmed frame's path to allocating nothing. Other threads (the GL driver's)
// are not counted.
#pragma once

class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long GetCount() const;
};
