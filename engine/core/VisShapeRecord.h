// The reading of the shape records that make a scene element and no entity (static meshes,
// mirrors): a table gives each property name, ignoring case, the member of the record its text
// reads into, in the text forms of editor variables. A record that does not read as a whole is
// skipped with one warning naming the file and the shape's line.
#pragma once

#include "engine/base/VStringUtil.h"
#include "engine/base/VTypeVariableText.h"
#include "engine/core/VisShapeDesc.h"

#include <cstddef>
#include <string>

class VisShapeRecord
{
    template <class T> struct MemberOf;
    template <class Record, class Value> struct MemberOf<Value Record::*>
    {
        using Class = Record;
    };

public:
    template <class Record> struct Property
    {
        const char* szName;
        bool (*pfnRead)(Record& record, const std::string& value); // false: the text did not read
    };

    // The member's own kind read from the text; the member unchanged when it does not read.
    template <auto Member>
    static bool ReadMember(typename MemberOf<decltype(Member)>::Class& record, const std::string& value)
    {
        return VariableFromText(value, record.*Member);
    }

    // Empty when every property is in the table and its text reads, else why not; szKind names
    // the records in the message ("static meshes").
    template <class Record, std::size_t N>
    static std::string Read(const VisShapeDesc& shape, const Property<Record> (&table)[N], const char* szKind,
                            Record& record)
    {
        for (const VisPropertyDesc& property : shape.m_properties) {
            const Property<Record>* pProperty = Find(table, property.m_sName);
            if (!pProperty)
                return NoSuchProperty(szKind, property.m_sName);
            if (!pProperty->pfnRead(record, property.m_sValue))
                return NotValid(property.m_sValue, pProperty->szName);
        }
        return {};
    }

    // "<file>, line <n>: <what> skipped: <why>".
    static void WarnSkipped(const VisShapeDesc& shape, const std::string& sFile, const char* szWhat,
                            const std::string& why);

private:
    template <class Record, std::size_t N>
    static const Property<Record>* Find(const Property<Record> (&table)[N], const std::string& name)
    {
        for (const Property<Record>& property : table)
            if (VStringUtil::EqualsNoCase(property.szName, name))
                return &property;
        return nullptr;
    }
    static std::string NoSuchProperty(const char* szKind, const std::string& name);
    static std::string NotValid(const std::string& value, const char* szName);
};
