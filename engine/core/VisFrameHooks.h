// Engine parts built above the core (physics, sound) that step once per frame without the core
// knowing them: each adds its step to a named stage of the frame, and every engine frame runs
// the stages in the order below, each stage's steps in the order added, with the frame's time
// difference.
#pragma once

class VisFrameHooks
{
public:
    using Step = void (*)(float fTimeDifference);

    enum class Stage
    {
        AfterThinkFunctions, // the physics step: after the entities thought, before the update event
        AfterPhysicsStep,    // what reads where the frame left things, before the update event
        AfterUpdateEvent,    // the GUI's tick: after the update event's handlers, before rendering
        AfterFrameRendered,  // after the frame-rendered event: sound, clearing what the frame drew
    };

    // A step added twice to a stage stays once; null is ignored.
    static void Add(Stage eStage, Step pfnStep);
    static void Remove(Stage eStage, Step pfnStep);
    static bool Contains(Stage eStage, Step pfnStep);
    static void Run(Stage eStage, float fTimeDifference);
};
