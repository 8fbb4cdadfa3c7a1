/*
 * Counts calls of the replaced operator new; its memory comes from malloc, so both deletes hand it
 * to free.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

std::atomic<long> g_iAllocations{0};

void* operator new(std::size_t iSize)
{
    ++g_iAllocations;
    // Zero bytes become one, because malloc(0) may return null, which here means failure.
    if (void* p = std::malloc(iSize ? iSize : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
