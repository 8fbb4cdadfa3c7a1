// Answers which scene objects a render context sees this frame.
#pragma once

class VisBaseEntity_cl;

class IVisVisibilityCollector_cl
{
public:
    virtual ~IVisVisibilityCollector_cl() = default;
    virtual bool IsEntityVisible(const VisBaseEntity_cl& entity) const = 0;
};
