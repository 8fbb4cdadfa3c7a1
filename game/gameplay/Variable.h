// A named, typed game variable: the counters, flags, measures and script steps that keep the
// player's progress. The game state owns them in one list; code looks them up by name and reads
// or writes the value through the accessor of the type it expects of that name.
#pragma once

#include "engine/base/VFourCC.h"

#include <cstdint>
#include <string>

class VArchive;

class Variable
{
public:
    static constexpr uint32_t TYPE_BOOL = VFourCC("BOOL");
    static constexpr uint32_t TYPE_INT = VFourCC("INT ");
    static constexpr uint32_t TYPE_FLOAT = VFourCC("FLOA");
    static constexpr uint32_t TYPE_STRING = VFourCC("STRG");

    virtual ~Variable() = default;
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    // Null for a tag that names no variable class.
    static Variable* Create(const char* szName, uint32_t iType);
    static Variable* CreateByTag(uint32_t iType);
    // "name   Int   5" and the like; empty for an unknown tag.
    static std::string FormatDebugLine(const Variable* pVariable);

    // The name, then the value; the list that holds the variable writes the tag before it.
    virtual void Serialize(VArchive& ar) = 0;

    uint32_t GetType() const { return m_iType; }
    const std::string& GetName() const { return m_szName; }

    // A save or a catalogue may give a name another type than its users expect: reading it as
    // the wrong type gives the default and writing is refused (false), with one warning.
    bool GetBool() const;
    int GetInt() const;
    float GetFloat() const;
    std::string GetString() const;
    bool SetBool(bool bValue);
    bool SetInt(int iValue);
    bool SetFloat(float fValue);
    bool SetString(const std::string& szValue);

protected:
    Variable(uint32_t iType, std::string szName) : m_iType(iType), m_szName(std::move(szName)) {}
    void ExchangeName(VArchive& ar);

private:
    // The variable as the class of that value type, or null (warning once) when it is another.
    template <class V> V* As() const;
    template <class V> typename V::ValueType Read() const;
    template <class V> bool Write(const typename V::ValueType& value);

    uint32_t m_iType;
    std::string m_szName;
    mutable bool m_bWarned = false;
};

// One class per value type: the tag it is saved with and the value after creation.
template <class T, uint32_t TAG> class TypedVariable : public Variable
{
public:
    using ValueType = T;
    static constexpr uint32_t TYPE = TAG;

    explicit TypedVariable(std::string szName = {}) : Variable(TAG, std::move(szName)) {}

    void Serialize(VArchive& ar) override;

    T m_value{};
};

using BooleanVariable = TypedVariable<bool, Variable::TYPE_BOOL>;
using IntegerVariable = TypedVariable<int32_t, Variable::TYPE_INT>;
using FloatVariable = TypedVariable<float, Variable::TYPE_FLOAT>;
using StringVariable = TypedVariable<std::string, Variable::TYPE_STRING>;
