#include "gl/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_bCounting = false;
thread_local long t_iCount = 0;

void* Allocate(std::size_t size) noexcept
{
    if (t_bCounting)
        ++t_iCount;
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

} // namespace

AllocationCounter::AllocationCounter()
{
    t_iCount = 0;
    t_bCounting = true;
}

AllocationCounter::~AllocationCounter()
{
    t_bCounting = false;
}

long AllocationCounter::GetCount() const
{
    return t_iCount;
}

// Every plain form of new and delete goes through malloc and free, so that the sanitizers see
// matching pairs; the aligned forms stay the library's own, with their own deletes.
void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
