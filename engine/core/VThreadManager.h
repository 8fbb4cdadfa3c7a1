// The engine's task system. The game only sets how many worker threads it gets.
#pragma once

class VThreadManager
{
public:
    static int GetProcessorCount();
    static void SetWorkerThreadCount(int iCount);
    static int GetWorkerThreadCount();
};
