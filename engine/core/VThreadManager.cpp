/*
 * Reports the processor count and remembers a worker count, without starting threads.
 */
#include "engine/core/VThreadManager.h"

#include <algorithm>
#include <thread>

namespace {
int g_workerThreads = 0;
}

int VThreadManager::GetProcessorCount()
{
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

void VThreadManager::SetWorkerThreadCount(int iCount)
{
    g_workerThreads = std::max(0, iCount);
}

int VThreadManager::GetWorkerThreadCount()
{
    return g_workerThreads;
}
