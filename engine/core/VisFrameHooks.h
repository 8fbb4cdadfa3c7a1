// Engine parts built above the core (the sound layer first) that step once per frame without the
// core knowing them: each adds its step once, and every engine frame calls the steps, in the
// order added, after the frame-rendered event, with the frame's time difference.
#pragma once

class VisFrameHooks
{
public:
    using Step = void (*)(float fTimeDifference);

    // A step added twice stays once; null is ignored.
    static void Add(Step pfnStep);
    static void Remove(Step pfnStep);
    static bool Contains(Step pfnStep);
    static void RunAll(float fTimeDifference);
};
