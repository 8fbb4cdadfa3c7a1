// The interface of a prefab shape factory: one class per shape class, registered under the
// shape class's name plus "_Factory", so that the prefab loader creates it by name. The loader
// calls the operations in this order for each shape: CreateShape, ReadCommonProperties,
// SetProperty for every property, FinishShape, AttachToParent; LinkShapes once all shapes exist.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisTypedEngineObject_cl.h"

class TiXmlElement;
struct VShapeDesc_t;

class IVShapeFactory : public VisTypedEngineObject_cl, public VRefCounter
{
    V_DECLARE_TYPE(IVShapeFactory)

public:
    // The new object, or null when nothing could be made; the descriptor holds the world transform.
    virtual VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) = 0;
    // True when the factory took the property (names ignoring case unless a factory says so).
    virtual bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty);
    // Takes the editor's bookkeeping properties ("ShapeName", ...) without using them.
    virtual void ReadCommonProperties(VShapeDesc_t& shape, TiXmlElement* pShape);
    virtual void FinishShape(VShapeDesc_t& shape, TiXmlElement* pShape);
    virtual void AttachToParent(VisTypedEngineObject_cl* pObject, VTypedObject* pParent);
    // Links the source shape's object to the target's; the names come from the link element.
    virtual bool LinkShapes(VShapeDesc_t& source, VShapeDesc_t& target, const char* szSource,
                            const char* szTarget);

protected:
    ~IVShapeFactory() override = default;
    // Through this class, whose virtual destructor reaches the factory's own.
    void DeleteThis() override { delete this; }
};
