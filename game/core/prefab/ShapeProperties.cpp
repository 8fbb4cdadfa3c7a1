/*
 * Finds properties of a shape element, turns their text into values and keeps track of which ones
 * were used. There are two ways in: a factory asks by name through FindShapeProperty, which marks
 * the property handled itself, or the loader walks the properties and marks those a factory
 * accepts. The ReadPropertyValue functions do not mark anything. A shader effect's settings are
 * properties nested in a property, so the same search serves for them.
 */
#include "game/core/prefab/ShapeProperties.h"

#include "engine/base/VStringUtil.h"
#include "engine/base/VTypeVariableText.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VisTypedEngineObject_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"

#include <tinyxml.h>

namespace {

constexpr const char* kValue = "value";

// TinyXML's user-data slot carries the handled mark; the loader owns the document, nobody else
// uses the slot.
int g_handledMark = 0;

// Serves the kinds read through the engine's variable text, unsigned integers and colours. A
// property without a value fails before any parsing.
template <class T> bool ReadAsVariable(TiXmlElement* pProperty, T& value)
{
    const char* szText = ShapePropertyText(pProperty);
    return szText && VariableFromText(szText, value);
}

bool IsEmpty(const char* szText)
{
    return !szText || !*szText;
}

// Gives the first component that has both the type and the id, ignoring the id's case. The type
// test is what lets LinkTriggerComponents cast the result. A null object, a null id or an object
// that is not an engine object gives null.
IVObjectComponent* FindTriggerComponent(VTypedObject* pObject, const VType* pType, const char* szID)
{
    if (!pObject || !szID || !pObject->IsOfType(&VisTypedEngineObject_cl::s_Type))
        return nullptr;
    const auto* pOwner = static_cast<VisTypedEngineObject_cl*>(pObject);
    for (int i = 0; i < pOwner->GetComponentCount(); ++i) {
        IVObjectComponent* pComponent = pOwner->GetComponent(i);
        if (pComponent->IsOfType(pType) && VStringUtil::EqualsNoCase(pComponent->GetComponentID(), szID))
            return pComponent;
    }
    return nullptr;
}

} // namespace

const char* FindShapeProperty(TiXmlElement* pShape, const char* szName, TiXmlElement** ppProperty)
{
    // Cleared first, so a caller that finds nothing is not left with an old pointer.
    if (ppProperty)
        *ppProperty = nullptr;
    if (!pShape || !szName)
        return nullptr;
    for (TiXmlElement* pProperty = pShape->FirstChildElement("property"); pProperty;
         pProperty = pProperty->NextSiblingElement("property")) {
        const char* szPropertyName = pProperty->Attribute("name");
        if (!szPropertyName || !VStringUtil::EqualsNoCase(szPropertyName, szName))
            continue;
        // The search ends at the first match, even if it has no "value": the result is then null,
        // though the property is marked and handed out in ppProperty. Later properties of the same
        // name are neither read nor marked.
        MarkShapePropertyHandled(pProperty);
        if (ppProperty)
            *ppProperty = pProperty;
        return pProperty->Attribute(kValue);
    }
    return nullptr;
}

void MarkShapePropertyHandled(TiXmlElement* pProperty)
{
    // The address of g_handledMark is the mark and its content does not matter, so marking twice
    // changes nothing.
    if (pProperty)
        pProperty->SetUserData(&g_handledMark);
}

bool IsShapePropertyHandled(const TiXmlElement* pProperty)
{
    return pProperty && pProperty->GetUserData() == &g_handledMark;
}

const char* ShapePropertyText(const TiXmlElement* pProperty)
{
    return pProperty ? pProperty->Attribute(kValue) : nullptr;
}

bool ReadPropertyValue(TiXmlElement* pProperty, int& value)
{
    return XMLHelper::Exchange_Int(pProperty, kValue, value, false);
}

// A mask with all bits set, 4294967295, does not fit in an int, so unsigned values need this
// reader of their own.
bool ReadPropertyValue(TiXmlElement* pProperty, uint32_t& value)
{
    return ReadAsVariable(pProperty, value);
}

bool ReadPropertyValue(TiXmlElement* pProperty, float& value)
{
    return XMLHelper::Exchange_Float(pProperty, kValue, value, false);
}

bool ReadPropertyValue(TiXmlElement* pProperty, bool& value)
{
    return XMLHelper::Exchange_Bool(pProperty, kValue, value, false);
}

bool ReadPropertyValue(TiXmlElement* pProperty, std::string& value)
{
    return XMLHelper::Exchange_VString(pProperty, kValue, value, false);
}

bool ReadPropertyValue(TiXmlElement* pProperty, VColorRef& value)
{
    return ReadAsVariable(pProperty, value);
}

bool ReadPropertyValue(TiXmlElement* pProperty, ShapeVector& value)
{
    return XMLHelper::Exchange_Floats(pProperty, kValue, value.v, 3, false);
}

// "Visible" wins over the mask: false with a mask of 5 gives 0, true with 5 gives 5, and with
// neither property all bits are set. When the shape is hidden the mask is not looked up, and so
// not marked here.
uint32_t ReadShapeVisibleBitmask(TiXmlElement* pShape)
{
    if (!ShapePropertyOr(pShape, "Visible", true))
        return 0;
    return ShapePropertyOr(pShape, "VisibleBitmask", 0xFFFFFFFFu);
}

void ForEachShapeParameter(std::string_view text,
                           const std::function<void(std::string_view key, std::string_view value)>& onPair)
{
    // "a=1;b;c=2=3;d" gives a with "1", b with an empty value and c with "2=3", while d is dropped
    // for want of a semicolon. Two semicolons in a row give a pair with an empty key. The views
    // point into the caller's text, so onPair must copy what it wants to keep.
    for (size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';')) {
        const std::string_view pair = text.substr(0, end);
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            onPair(pair, {});
        else
            onPair(pair.substr(0, equals), pair.substr(equals + 1));
        // Shortens the local view, not the caller's text, and takes the semicolon too, so every
        // round moves forward.
        text.remove_prefix(end + 1);
    }
}

VCompiledEffect* CreateShapeEffect(TiXmlElement* pEffectProperty)
{
    // A null effect property makes these three lookups null, and the result is then null.
    const char* szLibrary = FindShapeProperty(pEffectProperty, "EffectLibrary");
    const char* szName = FindShapeProperty(pEffectProperty, "EffectName");
    const char* szParameters = FindShapeProperty(pEffectProperty, "ParameterString");
    VShaderLibraryManager& shaders = VShaderLibraryManager::Instance();
    // The library is loaded before the effect is requested, and also when no effect name is given.
    if (!IsEmpty(szLibrary))
        shaders.LoadShaderLibrary(szLibrary);
    return IsEmpty(szName) ? nullptr : shaders.CreateEffect(szName, szParameters);
}

bool LinkTriggerComponents(const char* szSource, VTypedObject* pSource, VTypedObject* pTarget,
                           const char* szTarget)
{
    auto* pSourceComponent = static_cast<VisTriggerBaseComponent_cl*>(
        FindTriggerComponent(pSource, &VisTriggerSourceComponent_cl::s_Type, szSource));
    auto* pTargetComponent = static_cast<VisTriggerBaseComponent_cl*>(
        FindTriggerComponent(pTarget, &VisTriggerTargetComponent_cl::s_Type, szTarget));
    // OnLink is called only when both components were found, and its answer is returned, so false
    // can also mean that the source refused the link.
    return pSourceComponent && pTargetComponent && pSourceComponent->OnLink(pTargetComponent);
}
