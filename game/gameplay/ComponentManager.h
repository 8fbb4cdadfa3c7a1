// Keeps the gameplay components placed in the world (bus stops, shops, spawn points). Until its
// own collections are built it steps the lights' distance fades every frame.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class ComponentManager : public IVisCallbackHandler_cl
{
public:
    static ComponentManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
