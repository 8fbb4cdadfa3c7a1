/*
 * Turns the XML of scene and zone files into entities in separate stages. ReadShapes and ReadLinks
 * copy the elements into plain descriptions that no longer need the document; CreateShape later
 * makes one entity from one description, matching property names against a table first and handing
 * the rest to the entity's variables. The parent comes in as a pointer, so the caller has to
 * create a parent before its children. MakeLinks belongs at the end, because it searches the
 * created entities by the unique ids and component ids that creation gave them.
 */
#include "engine/core/VisShapeLoader.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VTypeVariableText.h"
#include "engine/core/IVObjectComponent.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"

#include <charconv>
#include <tinyxml.h>

namespace {

// Gives usable text even for a missing attribute: TinyXML returns null there, and a std::string
// must not be built from null.
const char* AttributeOr(const TiXmlElement* pElement, const char* szName, const char* szDefault = "")
{
    const char* szValue = pElement->Attribute(szName);
    return szValue ? szValue : szDefault;
}

using ApplyFunction = bool (*)(VisBaseEntity_cl& entity, const std::string& value);

// Shared by the properties made of three floats. The setter runs only once the text has read, so
// bad text leaves the entity as it was, and the false result makes ApplyProperty warn.
template <class Setter> bool ApplyVector(const std::string& value, Setter set)
{
    float vector[3];
    if (!VariableFromText(value, vector))
        return false;
    set(vector);
    return true;
}

bool ApplyPosition(VisBaseEntity_cl& entity, const std::string& value)
{
    return ApplyVector(value, [&entity](const float* v) { entity.SetPosition(v); });
}

bool ApplyOrientation(VisBaseEntity_cl& entity, const std::string& value)
{
    return ApplyVector(value, [&entity](const float* v) { entity.SetOrientation(v); });
}

bool ApplyScaling(VisBaseEntity_cl& entity, const std::string& value)
{
    return ApplyVector(value, [&entity](const float* v) { entity.SetScaling(v); });
}

// Any text is accepted here, as in ApplyModelFile, so neither property can lead to the "not a
// valid" warning.
bool ApplyObjectKey(VisBaseEntity_cl& entity, const std::string& value)
{
    entity.SetObjectKey(value.c_str());
    return true;
}

bool ApplyModelFile(VisBaseEntity_cl& entity, const std::string& value)
{
    entity.SetModelFile(value.c_str());
    return true;
}

bool ApplyVisibleBitmask(VisBaseEntity_cl& entity, const std::string& value)
{
    uint32_t mask = VisBaseEntity_cl::VISIBLE_ALL;
    if (!VariableFromText(value, mask))
        return false;
    entity.SetVisibleBitmask(mask);
    return true;
}

// Accepts only a plain decimal number that fills the whole text. "12" reads as 12; "12x" fails
// because parsing stops before the end; "", " 12" and "+12" fail because from_chars skips no
// spaces and takes no plus sign; a number too large for 64 bits fails through result.ec.
bool ReadUniqueID(const std::string& value, uint64_t& iID)
{
    const auto result = std::from_chars(value.data(), value.data() + value.size(), iID);
    return result.ec == std::errc() && result.ptr == value.data() + value.size();
}

// 0 is "no id": the entity keeps the one the entity manager gave it.
bool ApplyUniqueID(VisBaseEntity_cl& entity, const std::string& value)
{
    uint64_t iID = 0;
    if (!ReadUniqueID(value, iID))
        return false;
    if (iID != 0)
        entity.SetUniqueID(iID);
    return true;
}

// Pairs a property name with the function that applies its text; that function returns false when
// the text is not valid for the property.
struct BuiltInProperty
{
    const char* szName;
    ApplyFunction pfnApply;
};

// Every shape has these; any other property name is one of the entity class's variables.
constexpr BuiltInProperty kBuiltInProperties[] = {
    {"Position", &ApplyPosition},   {"Orientation", &ApplyOrientation},
    {"Scaling", &ApplyScaling},     {"ObjectKey", &ApplyObjectKey},
    {"ModelFile", &ApplyModelFile}, {"VisibleBitmask", &ApplyVisibleBitmask},
    {"UniqueID", &ApplyUniqueID},
};

// Ignores case, so "position" finds "Position". ApplyProperty asks here first, which means an
// entity variable that shares a built-in name cannot be set from a file.
const BuiltInProperty* FindBuiltIn(const std::string& name)
{
    for (const BuiltInProperty& property : kBuiltInProperties)
        if (VStringUtil::EqualsNoCase(property.szName, name))
            return &property;
    return nullptr;
}

// A component class that exists and is a component; null (with a warning) otherwise.
IVObjectComponent* CreateComponentObject(const VisComponentDesc& component, const std::string& sFile)
{
    const char* szClass = component.m_sClassName.c_str();
    VTypedObject* pObject = VTypeManager::Instance().CreateObject(szClass);
    // CreateObject makes an object of whatever class the name stands for, so the type has to be
    // checked before the static_cast.
    if (pObject && pObject->IsOfType(&IVObjectComponent::s_Type))
        return static_cast<IVObjectComponent*>(pObject);
    // Chosen before the delete, while the pointer can still tell a wrong class from an unknown
    // one. Deleting null does nothing, so both cases share the path below.
    const char* szProblem = pObject ? "is not a component class" : "is an unknown component class";
    delete pObject;
    VMessageLog::Warning("%s, line %d: '%s' %s; component skipped", sFile.c_str(), component.m_iLine, szClass,
                         szProblem);
    return nullptr;
}

// Null entries in the list are passed over. The first entity with the id decides: if it has no
// component sID the result is null, and later entities are not tried. Id 0 means that the link
// names no shape.
IVObjectComponent* FindLinkedComponent(const std::vector<VisBaseEntity_cl*>& created, uint64_t iShape,
                                       const std::string& sID)
{
    if (iShape == 0)
        return nullptr;
    for (VisBaseEntity_cl* pEntity : created)
        if (pEntity && pEntity->GetUniqueID() == iShape)
            return pEntity->FindComponentByID(sID.c_str());
    return nullptr;
}

} // namespace

void VisShapeLoader::ReadLinks(const TiXmlElement* pRoot, std::vector<VisLinkDesc>& links)
{
    for (const TiXmlElement* pLink = pRoot->FirstChildElement("link"); pLink;
         pLink = pLink->NextSiblingElement("link")) {
        VisLinkDesc link;
        // A missing or empty attribute leaves the id at its initial 0, which FindLinkedComponent
        // answers with null, so such a link is read without a message and later joins nothing.
        ReadUniqueID(AttributeOr(pLink, "sourceshape"), link.iSourceShape);
        ReadUniqueID(AttributeOr(pLink, "targetshape"), link.iTargetShape);
        link.sSourceID = AttributeOr(pLink, "source");
        link.sTargetID = AttributeOr(pLink, "target");
        link.m_iLine = pLink->Row();
        links.push_back(std::move(link));
    }
}

// Call this once the file's shapes have all been created: a link may name a shape that stands
// later in the file, and an end that is not in the list yet would drop the link silently.
void VisShapeLoader::MakeLinks(const std::vector<VisLinkDesc>& links,
                               const std::vector<VisBaseEntity_cl*>& created)
{
    for (const VisLinkDesc& link : links) {
        IVObjectComponent* pSource = FindLinkedComponent(created, link.iSourceShape, link.sSourceID);
        IVObjectComponent* pTarget = FindLinkedComponent(created, link.iTargetShape, link.sTargetID);
        if (pSource && pTarget)
            pSource->LinkTo(pTarget);
    }
}

// For a shape A holding B and C, followed by a sibling D, an empty list becomes A, B, C, D with
// parent indices -1, 0, 0, -1. Indices count from the start of the list, so appending to one that
// already has shapes works too.
void VisShapeLoader::ReadShapes(const TiXmlElement* pParent, int iParentIndex,
                                std::vector<VisShapeDesc>& shapes)
{
    if (!pParent)
        return;
    for (const TiXmlElement* pShape = pParent->FirstChildElement("shape"); pShape;
         pShape = pShape->NextSiblingElement("shape")) {
        shapes.push_back(ReadShape(pShape, iParentIndex));
        // The index is worked out before the recursive call appends anything, so it is that of the
        // shape just pushed. An index stays right when the vector grows, where a pointer or
        // reference to the parent could dangle.
        ReadShapes(pShape, static_cast<int>(shapes.size()) - 1, shapes);
    }
}

// Takes in only the element's direct properties and components; nested shapes are left to
// ReadShapes, which gives them their own entries.
VisShapeDesc VisShapeLoader::ReadShape(const TiXmlElement* pShape, int iParentIndex)
{
    VisShapeDesc shape;
    shape.m_sClassName = AttributeOr(pShape, "class");
    shape.m_iParentIndex = iParentIndex;
    shape.m_iLine = pShape->Row();
    shape.m_properties = ReadProperties(pShape);
    for (const TiXmlElement* pComponent = pShape->FirstChildElement("component"); pComponent;
         pComponent = pComponent->NextSiblingElement("component")) {
        VisComponentDesc component;
        component.m_sClassName = AttributeOr(pComponent, "class");
        component.m_sID = AttributeOr(pComponent, "id");
        component.m_iLine = pComponent->Row();
        component.m_properties = ReadProperties(pComponent);
        shape.m_components.push_back(std::move(component));
    }
    return shape;
}

std::vector<VisPropertyDesc> VisShapeLoader::ReadProperties(const TiXmlElement* pElement)
{
    std::vector<VisPropertyDesc> properties;
    for (const TiXmlElement* pProperty = pElement->FirstChildElement("property"); pProperty;
         pProperty = pProperty->NextSiblingElement("property"))
        properties.push_back({AttributeOr(pProperty, "name"), AttributeOr(pProperty, "value")});
    return properties;
}

VisBaseEntity_cl* VisShapeLoader::CreateShape(const VisShapeDesc& shape, VisBaseEntity_cl* pParent,
                                              const std::string& sFile)
{
    // Tested before anything is created, so a skipped shape leaves no entity behind, and the null
    // result tells the caller that its children have no parent.
    if (!VisEntityManager::IsEntityClass(shape.m_sClassName.c_str())) {
        VMessageLog::Warning("%s, line %d: unknown entity class '%s'; shape skipped", sFile.c_str(),
                             shape.m_iLine, shape.m_sClassName.c_str());
        return nullptr;
    }
    // The callback captures its surroundings by reference, so it is valid only while this call
    // runs.
    return VisEntityManager::Instance().CreateEntityWith(
        shape.m_sClassName.c_str(), [&](VisBaseEntity_cl& entity) {
            // The order matters: properties are applied in file order, so the last of two equal
            // names wins, and they are set before the attachment, while the entity has no parent
            // and its position is still a world position.
            for (const VisPropertyDesc& property : shape.m_properties)
                ApplyProperty(entity, property, shape, sFile);
            for (const VisComponentDesc& component : shape.m_components)
                AddComponent(entity, component, sFile);
            // Positions in the file are world positions: attaching keeps them.
            if (pParent)
                entity.AttachToParent(pParent);
        });
}

// Tries the built-in table and then the entity's own variables. A bad value or unknown name costs
// only that one property; the rest of the shape is still applied.
void VisShapeLoader::ApplyProperty(VisBaseEntity_cl& entity, const VisPropertyDesc& property,
                                   const VisShapeDesc& shape, const std::string& sFile)
{
    if (const BuiltInProperty* pBuiltIn = FindBuiltIn(property.m_sName)) {
        if (!pBuiltIn->pfnApply(entity, property.m_sValue))
            VMessageLog::Warning("%s, line %d: '%s' is not a valid %s", sFile.c_str(), shape.m_iLine,
                                 property.m_sValue.c_str(), pBuiltIn->szName);
        return;
    }
    if (entity.SetVariable(property.m_sName.c_str(), property.m_sValue.c_str()))
        return;
    // SetVariable also returns false for a variable that exists but did not take the text. The
    // lookup singles out the unknown name, so "has no property" is not reported for a variable the
    // class does have.
    if (!VTypeManager::FindVariable(entity.GetTypeId(), property.m_sName.c_str()))
        VMessageLog::Warning("%s, line %d: class '%s' has no property '%s'", sFile.c_str(), shape.m_iLine,
                             shape.m_sClassName.c_str(), property.m_sName.c_str());
}

// Works on any owner of components, not just entities made by CreateShape. Unlike ApplyProperty it
// consults no built-in table: every property is a variable of the component.
void VisShapeLoader::AddComponent(VisTypedEngineObject_cl& owner, const VisComponentDesc& component,
                                  const std::string& sFile)
{
    // Held here, so a component the owner refuses is released and not leaked.
    VSmartPtr<IVObjectComponent> pComponent = CreateComponentObject(component, sFile);
    if (!pComponent)
        return;
    // A component without an id in the file keeps whatever id it was constructed with.
    if (!component.m_sID.empty())
        pComponent->SetComponentID(component.m_sID.c_str());
    for (const VisPropertyDesc& property : component.m_properties) {
        if (!pComponent->SetVariable(property.m_sName.c_str(), property.m_sValue.c_str()) &&
            !VTypeManager::FindVariable(pComponent->GetTypeId(), property.m_sName.c_str()))
            VMessageLog::Warning("%s, line %d: component class '%s' has no property '%s'", sFile.c_str(),
                                 component.m_iLine, component.m_sClassName.c_str(), property.m_sName.c_str());
    }
    // Comes last, so the owner receives the component with its id and variables already set.
    owner.AddComponent(pComponent.GetPtr());
}
