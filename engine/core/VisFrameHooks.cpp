#include "engine/core/VisFrameHooks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr size_t kStageCount = size_t(VisFrameHooks::Stage::WorldDeInit) + 1;

std::vector<VisFrameHooks::Step>& Steps(VisFrameHooks::Stage eStage)
{
    // Never destroyed: a part may remove its step from its own static destructor.
    static auto* s_pStages = new std::array<std::vector<VisFrameHooks::Step>, kStageCount>;
    return (*s_pStages)[size_t(eStage)];
}

} // namespace

void VisFrameHooks::Add(Stage eStage, Step pfnStep)
{
    if (pfnStep && !Contains(eStage, pfnStep))
        Steps(eStage).push_back(pfnStep);
}

void VisFrameHooks::Remove(Stage eStage, Step pfnStep)
{
    std::erase(Steps(eStage), pfnStep);
}

bool VisFrameHooks::Contains(Stage eStage, Step pfnStep)
{
    const std::vector<Step>& steps = Steps(eStage);
    return std::find(steps.begin(), steps.end(), pfnStep) != steps.end();
}

void VisFrameHooks::Run(Stage eStage, float fTimeDifference)
{
    // A copy, so a step may add or remove steps while they run.
    const std::vector<Step> steps = Steps(eStage);
    for (Step pfnStep : steps)
        pfnStep(fTimeDifference);
}
