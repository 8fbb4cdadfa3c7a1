// What the prefab loader and the shape factories share about a shape element: its properties,
// found by name (ignoring case) and marked handled, their values in XMLHelper's text forms, the
// visible bit mask, the key=value; parameter lists, the mirror's shader effect and the links
// between trigger components.
#pragma once

#include "engine/core/VColorRef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TiXmlElement;
class VCompiledEffect;
class VTypedObject;

// The "value" of the first `property` child whose "name" equals szName ignoring case, or null;
// that property is marked handled and, when asked for, returned in ppProperty.
const char* FindShapeProperty(TiXmlElement* pShape, const char* szName, TiXmlElement** ppProperty = nullptr);
void MarkShapePropertyHandled(TiXmlElement* pProperty);
bool IsShapePropertyHandled(const TiXmlElement* pProperty);

// The property's "value" as written; null when it has none.
const char* ShapePropertyText(const TiXmlElement* pProperty);

// Three floats ("1,2,3") as one value.
struct ShapeVector
{
    float v[3] = {0.0f, 0.0f, 0.0f};
};

// The property's "value" read as the kind; false, the value unchanged, when it does not read.
bool ReadPropertyValue(TiXmlElement* pProperty, int& value);
bool ReadPropertyValue(TiXmlElement* pProperty, uint32_t& value); // signed or unsigned text
bool ReadPropertyValue(TiXmlElement* pProperty, float& value);
bool ReadPropertyValue(TiXmlElement* pProperty, bool& value);
bool ReadPropertyValue(TiXmlElement* pProperty, std::string& value);
bool ReadPropertyValue(TiXmlElement* pProperty, VColorRef& value); // "r,g,b" or "r,g,b,a"
bool ReadPropertyValue(TiXmlElement* pProperty, ShapeVector& value);

// FindShapeProperty and ReadPropertyValue: a missing or unreadable property keeps the value.
template <class T> bool ReadShapeProperty(TiXmlElement* pShape, const char* szName, T& value)
{
    TiXmlElement* pProperty = nullptr;
    return FindShapeProperty(pShape, szName, &pProperty) && ReadPropertyValue(pProperty, value);
}
template <class T> T ShapePropertyOr(TiXmlElement* pShape, const char* szName, T fallback)
{
    ReadShapeProperty(pShape, szName, fallback);
    return fallback;
}

// 0 when "Visible" (default true) is false, else "VisibleBitmask" (default all bits).
uint32_t ReadShapeVisibleBitmask(TiXmlElement* pShape);

// Each "key=value;" of the text in order: the key is the text before the pair's first '=', the
// value the rest (empty without '='). Text after the last ';' is not a pair.
void ForEachShapeParameter(std::string_view text,
                           const std::function<void(std::string_view key, std::string_view value)>& onPair);

// From a "ShaderEffect" property's own properties: the library "EffectLibrary" is loaded when
// given, then the effect "EffectName" made with "ParameterString"; null without a name.
VCompiledEffect* CreateShapeEffect(TiXmlElement* pEffectProperty);

// Links the trigger source component with the id szSource on the source object to the trigger
// target component with the id szTarget on the target object; false when either is missing.
bool LinkTriggerComponents(const char* szSource, VTypedObject* pSource, VTypedObject* pTarget,
                           const char* szTarget);
