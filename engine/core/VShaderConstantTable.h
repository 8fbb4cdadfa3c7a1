// One constant table of a shader pass (its vertex or its pixel stage): four-float values by
// parameter name. Headless it is the record a renderer would upload; the weather writes the
// night glow and the wet-street values into it by name.
#pragma once

#include <array>
#include <map>
#include <string>

class VShaderConstantTable
{
public:
    using Value = std::array<float, 4>;

    void SetValue(const char* szName, const float value[4]);
    // False, leaving value as it was, for a name that was never set.
    bool GetValue(const char* szName, float value[4]) const;
    bool HasValue(const char* szName) const;
    int GetValueCount() const { return static_cast<int>(m_values.size()); }

private:
    // Names compare exactly, as shader parameter names do.
    std::map<std::string, Value, std::less<>> m_values;
};
