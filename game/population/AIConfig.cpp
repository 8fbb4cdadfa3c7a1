/*
 * Fills an AIConfig from an XML file. Tables map element names to the fields they set, so that
 * Load can walk them in loops: whole numbers go through ReadInt, which limits their range, floats
 * through member pointers, and name lists through ReadNames. Only an unreadable file makes Load
 * fail; a missing key leaves its field as it was.
 */
#include "game/population/AIConfig.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"

#include <algorithm>
#include <climits>
#include <tinyxml.h>

namespace {

// Links an element name to an agent kind. The kind less 1 is the array index, so kind 8 lands in
// the last of the KIND_COUNT slots.
struct KindKey
{
    const char* szName;
    int iKind; // 1 to 8
};

// The member pointer names a field without an object; Load applies it to the config being filled.
struct FloatKey
{
    const char* szName;
    float AIConfig::*pValue;
};

constexpr KindKey SPAWN_INTERVALS[] = {{"NPCSpawnInterval", 1},        {"PassengerSpawnInterval", 2},
                                       {"CarSpawnInterval", 3},        {"BusSpawnInterval", 4},
                                       {"TrolleyBusSpawnInterval", 5}, {"TruckSpawnInterval", 6},
                                       {"TramSpawnInterval", 7},       {"CableCarSpawnInterval", 8}};
// Rows may stand in any order, as each carries its own kind: trams and cable cars come before
// trolley buses here.
constexpr KindKey MAX_COUNTS[] = {
    {"MaxNPCCount", 1},  {"MaxPassengerCount", 2}, {"MaxCarCount", 3},        {"MaxBusCount", 4},
    {"MaxTramCount", 7}, {"MaxCableCarCount", 8},  {"MaxTrolleyBusCount", 5}, {"MaxTruckCount", 6}};
constexpr FloatKey FLOAT_KEYS[] = {{"MinNPCDistance", &AIConfig::MinNPCDistance},
                                   {"MaxNPCDistance", &AIConfig::MaxNPCDistance},
                                   {"NPCLifeDistance", &AIConfig::NPCLifeDistance},
                                   {"NPCToNPCDistance", &AIConfig::NPCToNPCDistance},
                                   {"MinVehicleDistance", &AIConfig::MinVehicleDistance},
                                   {"MaxVehicleDistance", &AIConfig::MaxVehicleDistance},
                                   {"VehicleLifeDistance", &AIConfig::VehicleLifeDistance},
                                   {"VehicleToVehicleDistance", &AIConfig::VehicleToVehicleDistance},
                                   {"VehicleBrakingDistance", &AIConfig::VehicleBrakingDistance},
                                   {"TramSpawnTime", &AIConfig::TramSpawnTime},
                                   {"CableCarSpawnTime", &AIConfig::CableCarSpawnTime},
                                   {"TrafficDensityDay", &AIConfig::TrafficDensityDay},
                                   {"TrafficDensityNight", &AIConfig::TrafficDensityNight}};

// The key's "value", clamped into [iMin, iMax]; false, leaving the value, when the key is missing.
bool ReadInt(const TiXmlElement& root, const char* szName, int& value, int iMin, int iMax)
{
    // The cast is needed because FirstChildElement on a const element gives a const pointer and
    // Exchange_Int is handed a non-const one.
    auto* pElement = const_cast<TiXmlElement*>(root.FirstChildElement(szName));
    int iRead = value;
    if (!pElement || !XMLHelper::Exchange_Int(pElement, "value", iRead, false))
        return false;
    // With the limits 1 and 30, a value of 50 becomes 30 and 0 becomes 1.
    value = std::clamp(iRead, iMin, iMax);
    return true;
}

// Appends in file order, skipping items whose attribute is missing or empty; without the list
// element nothing is added.
void ReadNames(const TiXmlElement& root, const char* szList, const char* szItem, const char* szAttribute,
               std::vector<std::string>& names)
{
    const TiXmlElement* pList = root.FirstChildElement(szList);
    for (const TiXmlElement* pItem = pList ? pList->FirstChildElement(szItem) : nullptr; pItem;
         pItem = pItem->NextSiblingElement(szItem))
        if (const char* szName = pItem->Attribute(szAttribute); szName && *szName)
            names.emplace_back(szName);
}

} // namespace

// Numbers are overwritten but names are appended, so a second Load on the same object would repeat
// the names. Start from a fresh AIConfig.
bool AIConfig::Load(const char* szFile)
{
    TiXmlDocument doc;
    // The document owns the elements, so it has to outlive every use of pRoot.
    const TiXmlElement* pRoot = XMLHelper::LoadDocument(doc, szFile) ? doc.RootElement() : nullptr;
    if (!pRoot) {
        VMessageLog::SystemMessage("AIManager.cpp - cannot open: %s", szFile);
        return false;
    }
    ReadInt(*pRoot, "UpdateFrequency", UpdateFrequency, 1, 30);
    for (const KindKey& key : SPAWN_INTERVALS)
        if (!ReadInt(*pRoot, key.szName, SpawnInterval[key.iKind - 1], 1, INT_MAX))
            VMessageLog::Warning("AIManager.cpp - %s: no %s, 1 is taken", szFile, key.szName);
    ReadInt(*pRoot, "MinFramesForSpawning", MinFramesForSpawning, 1, 35);
    // Must be read before the counts per kind, which it limits: with MaxAICount 100, a MaxCarCount
    // of 150 becomes 100. Its own lower limit of 0 keeps the range of those clamps valid.
    ReadInt(*pRoot, "MaxAICount", MaxAICount, 0, INT_MAX);
    for (const KindKey& key : MAX_COUNTS)
        ReadInt(*pRoot, key.szName, MaxCount[key.iKind - 1], 0, MaxAICount);
    // Floats are stored as read, without a range.
    for (const FloatKey& key : FLOAT_KEYS)
        if (auto* pElement = const_cast<TiXmlElement*>(pRoot->FirstChildElement(key.szName)))
            XMLHelper::Exchange_Float(pElement, "value", this->*key.pValue, false);
    ReadNames(*pRoot, "pedestrians", "name", "value", pedestrians);
    ReadNames(*pRoot, "passengers", "name", "value", passengers);
    // Zones use their own item and attribute names: a "zone" item with a "name", where the lists
    // above have a "name" item with a "value".
    ReadNames(*pRoot, "zones", "zone", "name", zones);
    return true;
}
