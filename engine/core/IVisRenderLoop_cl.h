// What a render context draws each frame. Off-screen contexts paint their target through it;
// the engine calls it once per frame with the context current.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/base/VTypedObject.h"

class IVisRenderLoop_cl : public VTypedObject, public VRefCounter
{
    V_DECLARE_TYPE(IVisRenderLoop_cl)

public:
    virtual void OnDoRenderLoop(void* pUserData) = 0;

protected:
    ~IVisRenderLoop_cl() override = default;
};
