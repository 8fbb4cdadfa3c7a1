// Keeps the gameplay components placed in the world (bus stops, shops, spawn points). Until its
// own collections are built it steps the lights' distance fades every frame.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class ComponentManager : public Manager<ComponentManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
