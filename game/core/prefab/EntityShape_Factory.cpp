/*
 * Creates entities from prefab shapes and gives the cloth, trigger box and cube-map factories a
 * shared base. CreateShape makes the entity by class name, then passes on the property string, the
 * components, the light sample offset and the visibility mask. The property string is rewritten
 * with quotes on the way, while component parameters are set directly as variables. Drawing
 * properties follow through SetProperty, where scaling relies on the rotation that the base
 * factory's ReadCommonProperties has already stored.
 */
#include "game/core/prefab/EntityShape_Factory.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/IVObjectComponent.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

#include <tinyxml.h>

V_IMPLEMENT_TYPE(EntityShape_Factory, Object3D_Factory)

namespace {

// The loader multiplies a shape's scaling into its rotation, which places its children; the
// entity scales itself when it is drawn, traced or given a body, so its own rotation keeps only
// what it inherits, or it would be scaled twice.
void SetScalingOnce(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pEntity = ShapeObjectAs<VisBaseEntity_cl>(pObject);
    ShapeVector scaling;
    if (!pEntity || !ReadPropertyValue(pProperty, scaling))
        return;
    // Must run after ReadCommonProperties has stored the shape's world rotation, because it
    // corrects that matrix in place.
    VisMatrix3x3 rotation = pEntity->GetRotationMatrix();
    // Divides the shape's own scaling out column by column: a scaling of (2, 1, 4) multiplies the
    // columns by 0.5, 1 and 0.25. A column whose factor is zero is left as it is, since its
    // inverse does not exist.
    for (int column = 0; column < 3; ++column)
        if (scaling.v[column] != 0.0f)
            rotation.ScaleColumn(column, 1.0f / scaling.v[column]);
    pEntity->SetRotationMatrix(rotation);
    pEntity->SetScaling(scaling.v);
}

// "Scaling" needs its own function because it changes the rotation as well; the other setters take
// the value directly.
constexpr ShapePropertyHandler kProperties[] = {
    {"CastStaticShadows", nullptr},
    {"LightmapTiling", nullptr},
    {"ShowLightgridWidget", nullptr},
    {"Scaling", &SetScalingOnce},
    {"CastDynamicShadows", &SetFromValue<&VisBaseEntity_cl::SetCastShadows>},
    {"LightInfluenceBitmask", &SetFromValue<&VisBaseEntity_cl::SetLightInfluenceBitMask>},
    {"FarClipDistance", &SetFromValue<&VisBaseEntity_cl::SetFarClipDistance>},
    {"AmbientColor", &SetFromValue<&VisBaseEntity_cl::SetAmbientColor>},
};

// A quote would end the engine's quoted value early, and a comma in a name starts a new pair.
bool CanQuote(std::string_view key, std::string_view value)
{
    // A comma in the value is allowed because the quotes enclose it: the value "1,2" passes, while
    // the name "a,b" does not.
    return key.find_first_of("\",") == std::string_view::npos && value.find('"') == std::string_view::npos;
}

void SetComponentParameters(IVObjectComponent& component, const char* szParameters)
{
    // A component without a parameter string is treated as having an empty one, because a string
    // view must not be built from a null pointer.
    ForEachShapeParameter(szParameters ? szParameters : "",
                          [&component](std::string_view key, std::string_view value) {
                              // The views point into the middle of the parameter string and have
                              // no terminator of their own, so they are copied into strings before
                              // c_str() is used.
                              if (!key.empty())
                                  component.SetVariable(std::string(key).c_str(), std::string(value).c_str());
                          });
}

// A component class that the engine makes and that is a component; null otherwise.
IVObjectComponent* CreateComponent(const char* szClass)
{
    VTypedObject* pObject = VTypeManager::Instance().CreateObject(szClass);
    if (pObject && pObject->IsOfType(&IVObjectComponent::s_Type))
        return static_cast<IVObjectComponent*>(pObject);
    // Reached with null or with an object of another class; deleting null has no effect, and the
    // other object must be released here because nobody else holds it.
    delete pObject;
    return nullptr;
}

} // namespace

VTypedObject* EntityShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    const std::string entityClass = ShapePropertyOr<std::string>(pShape, "EntityClass", "");
    const std::string modelFile = ShapePropertyOr<std::string>(pShape, "ModelFile", "");
    const std::string propertyString = ShapePropertyOr<std::string>(pShape, "EntityPropertyString", "");
    const float sampleOffset[3] = {ShapePropertyOr(pShape, "SampleOfsX", 0.0f),
                                   ShapePropertyOr(pShape, "SampleOfsY", 0.0f),
                                   ShapePropertyOr(pShape, "SampleOfsZ", 0.0f)};
    VisBaseEntity_cl* pEntity = CreateShapeEntity(entityClass.c_str(), shape, modelFile.c_str());
    if (!pEntity)
        return nullptr;
    // The variables are set before the components are added, and the quoted string is a temporary
    // that lives until this call returns.
    pEntity->SetVariablesByString(QuotePropertyString(propertyString).c_str(), true);
    AddShapeComponents(*pEntity, pShape);
    pEntity->SetRelativeLightGridSamplePos(sampleOffset);
    pEntity->SetVisibleBitmask(ReadShapeVisibleBitmask(pShape));
    return pEntity;
}

bool EntityShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                      TiXmlElement* pProperty)
{
    // Derived factories call this before their own tables, so a name taken here or in the base
    // cannot be redefined by their entries.
    return Object3D_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}

std::string EntityShape_Factory::QuotePropertyString(std::string_view text)
{
    std::string quoted;
    ForEachShapeParameter(text, [&quoted](std::string_view key, std::string_view value) {
        if (key.empty())
            return;
        // Skips just the offending pair, since the return leaves only the lambda. For the pairs
        // speed=5 and tag=a"b, the result is speed="5", and a warning names the second pair.
        if (!CanQuote(key, value)) {
            const std::string pair = std::string(key) + "=" + std::string(value);
            VMessageLog::Warning("Prefab: entity property '%s' cannot be passed on and is skipped",
                                 pair.c_str());
            return;
        }
        quoted.append(key).append("=\"").append(value).append("\",");
    });
    return quoted;
}

VisBaseEntity_cl* EntityShape_Factory::CreateShapeEntity(const char* szClass, const VShapeDesc_t& shape,
                                                         const char* szModelFile)
{
    // Checked before creation, so an unknown class ends here with null and the engine is not asked
    // to make it.
    if (!VisEntityManager::IsEntityClass(szClass))
        return nullptr;
    return VisEntityManager::Instance().CreateEntity(szClass, shape.m_vWorldPos, szModelFile, nullptr);
}

void EntityShape_Factory::AddShapeComponents(VisBaseEntity_cl& entity, TiXmlElement* pShape)
{
    for (TiXmlElement* pElement = pShape->FirstChildElement("component"); pElement;
         pElement = pElement->NextSiblingElement("component")) {
        // Held here, so that a component the entity refuses is released.
        VSmartPtr<IVObjectComponent> pComponent = CreateComponent(pElement->Attribute("class"));
        // An unsuitable class costs only this component; the loop goes on with the next element.
        if (!pComponent)
            continue;
        // Parameters are set first, so that the component already has its values when the entity
        // receives it.
        SetComponentParameters(*pComponent, pElement->Attribute("paramstring"));
        entity.AddComponent(pComponent.GetPtr());
    }
}
