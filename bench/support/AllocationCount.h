// The heap allocations a benchmark program makes, counted by the global operator new that
// AllocationCount.cpp replaces (a program that includes this links it), so that a benchmark
// shows whether its frame allocates.
#pragma once

#include <atomic>

extern std::atomic<long> g_iAllocations;
