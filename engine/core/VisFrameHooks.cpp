#include "engine/core/VisFrameHooks.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<VisFrameHooks::Step>& Steps()
{
    // Never destroyed: a part may remove its step from its own static destructor.
    static auto* s_pSteps = new std::vector<VisFrameHooks::Step>;
    return *s_pSteps;
}

} // namespace

void VisFrameHooks::Add(Step pfnStep)
{
    if (pfnStep && !Contains(pfnStep))
        Steps().push_back(pfnStep);
}

void VisFrameHooks::Remove(Step pfnStep)
{
    std::erase(Steps(), pfnStep);
}

bool VisFrameHooks::Contains(Step pfnStep)
{
    return std::find(Steps().begin(), Steps().end(), pfnStep) != Steps().end();
}

void VisFrameHooks::RunAll(float fTimeDifference)
{
    // A copy, so a step may add or remove steps while they run.
    const std::vector<Step> steps = Steps();
    for (Step pfnStep : steps)
        pfnStep(fTimeDifference);
}
