// The text forms of editor-visible variables, shared by SetVariable, property strings and scene
// files. Each kind reads and writes exactly as XMLHelper does, so a value copied from a scene
// file into a property string means the same. Overloads for engine-level kinds (colours) live
// beside their type and are found by argument-dependent lookup.
#pragma once

#include "engine/base/VTypeManager.h"

#include <cstdint>
#include <string>
#include <string_view>

// False (value unchanged) when the text does not read as the kind.
bool VariableFromText(std::string_view text, int& value);
// Bit masks: any 32-bit pattern, written as a signed ("-1") or unsigned ("4294967295") number.
bool VariableFromText(std::string_view text, uint32_t& value);
bool VariableFromText(std::string_view text, float& value);
bool VariableFromText(std::string_view text, bool& value);
bool VariableFromText(std::string_view text, std::string& value);
bool VariableFromText(std::string_view text, float (&value)[3]);

// Enums: the i-th name of a comma list stands for i. Text gives a name in any case (scene files
// and the editor spell them differently) or a number the list holds.
bool EnumFromText(std::string_view text, std::string_view names, int& value);
// The value's name; a value the list does not hold (set by code) as its number.
std::string EnumToText(int value, std::string_view names);

std::string VariableToText(int value);
std::string VariableToText(uint32_t value);
std::string VariableToText(float value);
std::string VariableToText(bool value);
std::string VariableToText(const std::string& value);
std::string VariableToText(const float (&value)[3]);

constexpr VVariableType VariableTypeOf(const int*)
{
    return VVariableType::Int;
}
constexpr VVariableType VariableTypeOf(const uint32_t*)
{
    return VVariableType::Int;
}
constexpr VVariableType VariableTypeOf(const float*)
{
    return VVariableType::Float;
}
constexpr VVariableType VariableTypeOf(const bool*)
{
    return VVariableType::Bool;
}
constexpr VVariableType VariableTypeOf(const std::string*)
{
    return VVariableType::String;
}
constexpr VVariableType VariableTypeOf(const float (*)[3])
{
    return VVariableType::FloatVector3;
}
