// One vehicle definition file being read, with the rules all three definition readers share:
// sections are the first child of their name below a root whose own name does not matter, and
// counted lists read at most their count of entries, fewer when the entries run out.
#pragma once

#include "engine/base/XMLHelper.h"

#include <memory>
#include <string>
#include <tinyxml.h>
#include <type_traits>

class VehicleDefinitionFile
{
public:
    // Which reader reads the file: the kinds of cameras and components it knows differ.
    enum class Reader
    {
        Road,
        StreetCar,
        CableCar
    };

    // One float attribute of a record, so a section of many floats is one table and one loop.
    template <class T> struct FloatAttribute
    {
        const char* name;
        float T::*field;
    };

    // A float attribute with the range a real vehicle bounds it by.
    template <class T> struct RangedFloat
    {
        const char* name;
        float T::*field;
        float fLow, fHigh;
    };

    // Ranges that several sections share, from real vehicles: the mass of a vehicle or a trailer,
    // from a light trailer to twice a laden articulated lorry, in kg; a point of the body (its
    // centre of mass, a joint's anchor), 10 m from its origin either way; a road or rail wheel of a
    // city vehicle, 20 cm to 2 m across.
    static constexpr float LEAST_MASS = 100.0f;
    static constexpr float MOST_MASS = 100000.0f;
    static constexpr float BODY_POINT[][2] = {{-1000.0f, 1000.0f}};
    static constexpr float LEAST_WHEEL_RADIUS = 10.0f;
    static constexpr float MOST_WHEEL_RADIUS = 100.0f;

    // When the file cannot be opened: "<szOwner> - cannot open: <path>", and every section is absent.
    VehicleDefinitionFile(const std::string& path, const char* szOwner);

    const std::string& GetPath() const { return m_path; }
    const char* GetOwner() const { return m_szOwner; }
    TiXmlElement* Section(const char* szName) const;
    // False for a file that could not be opened or parsed.
    bool IsOpen() const { return m_doc.RootElement() != nullptr; }

    static int Count(TiXmlElement* pList, const char* szCountAttribute);
    // f(index, entry) for the first `count` children named szEntry.
    template <class F> static void ForEachEntry(TiXmlElement* pList, const char* szEntry, int count, F f)
    {
        TiXmlElement* entry = pList ? pList->FirstChildElement(szEntry) : nullptr;
        for (int i = 0; i < count && entry; ++i, entry = entry->NextSiblingElement(szEntry))
            f(i, entry);
    }

    template <class T, size_t N>
    static void ReadFloats(TiXmlElement* e, std::type_identity_t<T>& target,
                           const FloatAttribute<T> (&attributes)[N])
    {
        for (const FloatAttribute<T>& attribute : attributes)
            XMLHelper::Exchange_Float(e, attribute.name, target.*attribute.field, false);
    }

    // A value that reads but lies outside the range (NaN never lies inside) leaves the field as it
    // was, with a warning naming the attribute and the file.
    void ReadInRange(TiXmlElement* e, const char* szName, float& value, float fLow, float fHigh) const;
    template <class T, size_t N>
    void ReadFloatsInRange(TiXmlElement* e, std::type_identity_t<T>& target,
                           const RangedFloat<T> (&attributes)[N]) const
    {
        for (const RangedFloat<T>& attribute : attributes)
            ReadInRange(e, attribute.name, target.*attribute.field, attribute.fLow, attribute.fHigh);
    }
    // A list of count numbers, each within its entry's range (the ranges repeat when fewer), or
    // the list keeps its values, with a warning.
    void ReadListInRange(TiXmlElement* e, const char* szName, float* values, int count,
                         const float (*ranges)[2], int iRanges) const;

    // A missing or unknown attribute leaves the text as it was.
    static std::string Text(TiXmlElement* e, const char* szName);

private:
    std::string m_path;
    const char* m_szOwner;
    TiXmlDocument m_doc;
};
