// Makes a light source from a "DynLightShape": its type, multiplier (0 when hidden), static
// flag, influence masks, shadows, colour animation and corona, then colour, attenuation, spot
// projection, radius and flares.
#pragma once

#include "game/core/prefab/Object3D_Factory.h"

class DynLightShape_Factory : public Object3D_Factory
{
    V_DECLARE_TYPE(DynLightShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~DynLightShape_Factory() override = default;
};
