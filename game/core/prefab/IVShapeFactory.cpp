/*
 * Supplies the default steps of a shape factory, so that a concrete one overrides only those it
 * needs; creation alone has no default.
 */
#include "game/core/prefab/IVShapeFactory.h"

#include "game/core/prefab/ShapeProperties.h"

V_IMPLEMENT_ABSTRACT_TYPE(IVShapeFactory, VisTypedEngineObject_cl)

namespace {

// Written by the editor for its own use; no factory needs them.
constexpr const char* kEditorProperties[] = {"ShapeName", "UserDataString", "ExportShape", "TextLabel"};

} // namespace

bool IVShapeFactory::SetProperty(VisTypedEngineObject_cl*, const char*, TiXmlElement*)
{
    // False tells the caller that the property was not taken.
    return false;
}

void IVShapeFactory::ReadCommonProperties(VShapeDesc_t&, TiXmlElement* pShape)
{
    // The results are dropped on purpose: the properties are looked up but have no effect on the
    // object.
    for (const char* szName : kEditorProperties)
        FindShapeProperty(pShape, szName);
}

void IVShapeFactory::FinishShape(VShapeDesc_t&, TiXmlElement*) {}

void IVShapeFactory::AttachToParent(VisTypedEngineObject_cl*, VTypedObject*) {}

bool IVShapeFactory::LinkShapes(VShapeDesc_t&, VShapeDesc_t&, const char*, const char*)
{
    return false;
}
