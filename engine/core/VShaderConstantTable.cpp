/*
 * Stores four-float values in a map by name, ignoring writes with a null name or value and
 * treating a null name as absent in lookups.
 */
#include "engine/core/VShaderConstantTable.h"

#include <algorithm>

void VShaderConstantTable::SetValue(const char* szName, const float value[4])
{
    if (!szName || !value)
        return;
    // Creates the entry on first use; a later write replaces its four floats.
    Value& stored = m_values[szName];
    std::copy_n(value, 4, stored.begin());
}

bool VShaderConstantTable::GetValue(const char* szName, float value[4]) const
{
    const auto it = szName ? m_values.find(std::string_view(szName)) : m_values.end();
    if (it == m_values.end())
        return false;
    std::copy(it->second.begin(), it->second.end(), value);
    return true;
}

bool VShaderConstantTable::HasValue(const char* szName) const
{
    return szName && m_values.find(std::string_view(szName)) != m_values.end();
}
