// What every game manager shares: one static instance reached through Instance(), and one list
// of engine events (the manager's own GetEvents) registered in Init and deregistered in DeInit.
// A manager with more to do at those times declares its own Init or DeInit and calls
// RegisterEvents or DeregisterEvents among its steps. Each keeps its own OnHandleCallback.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/core/VEventSet.h"

template <class T> class Manager : public IVisCallbackHandler_cl
{
public:
    static T& Instance()
    {
        static T s_manager;
        return s_manager;
    }

    void Init() { RegisterEvents(); }
    void DeInit() { DeregisterEvents(); }
    void RegisterEvents() { T::GetEvents().Register(this); }
    void DeregisterEvents() { T::GetEvents().Deregister(this); }
};
