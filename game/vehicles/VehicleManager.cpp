/*
 * Reads the vehicle types and the IBIS texts from XML, finds types by name and takes vehicles out
 * of the lists of existing ones. Each list of types has a source row that gives its XML elements,
 * its folder and its data class; every accepted name becomes a reference whose definition is
 * loaded at once. The lists own their references, so the pointers that the searches return hold
 * only until DeInit. After each scene update the section matrices of the live vehicles are cached.
 */
#include "game/vehicles/VehicleManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/StringTable.h"
#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/TransportSections.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "game/vehicles/data/VehicleData.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tinyxml.h>

namespace {

constexpr const char* VEHICLES_PATH = "Config\\Vehicles.xml";
constexpr const char* IBIS_MESSAGES_PATH = "Strings\\IBIS\\Messages.xml";
constexpr const char* IBIS_STRINGS_PATH = "Strings\\IBIS\\Strings.xml";

// Gives every data class a maker of the same signature, so that a source row can choose the class
// with a plain function pointer.
template <class Data> std::unique_ptr<VehicleBaseData> MakeData(std::string path)
{
    return std::make_unique<Data>(std::move(path));
}

// A type name is a file name inside its list's folder; one that reaches elsewhere is not a type.
bool StaysInFolder(std::string_view name)
{
    // "Van_01" passes; "a/b", "a\b" and "..x" do not. Two dots in a row are refused anywhere in
    // the name, even without a separator.
    return name.find_first_of("\\/") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// The device shows ASCII capitals only; other bytes (accents in UTF-8) pass as written.
std::string ToUpperASCII(std::string text)
{
    // For example 'e' becomes 'E' (101 - 97 + 65 = 69). The bytes of an accented letter in UTF-8
    // lie outside 'a' to 'z' whether char is signed or not, so they stay whole.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// A linear search for an exact, case-sensitive match; of two equal names the first wins. The null
// test is needed because a std::string must not be compared with a null pointer. The result still
// belongs to the list.
VehicleReference* FindType(const VehicleManager::TypeList& list, const char* szName)
{
    if (!szName)
        return nullptr;
    const auto it =
        std::find_if(list.begin(), list.end(), [szName](const auto& r) { return r->name == szName; });
    return it == list.end() ? nullptr : it->get();
}

} // namespace

// Where one list of types comes from: the section and list elements in the vehicles file, the
// folder of the types' files and the maker of their data.
struct VehicleManager::TypeListSource
{
    const char* szSection;
    const char* szList;
    const char* szFolder;
    std::unique_ptr<VehicleBaseData> (*makeData)(std::string path);
};

// Constructor and destructor are defined here because the header only forward-declares the types
// held by unique_ptr, and destroying them needs the full definitions included above.
VehicleManager::VehicleManager() = default;
VehicleManager::~VehicleManager() = default;

// Built on the first call and shared afterwards. It names the one event that OnHandleCallback acts
// on.
const VEventSet& VehicleManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

// The loaders append to their lists, so DeInit has to come between two calls, or every type and
// message would be listed twice.
void VehicleManager::Init()
{
    RegisterEvents();
    LoadPlayerVehicleTypes();
    LoadAIVehicleTypes();
    LoadIBISMessages();
    // The document must exist before the load, which fills it by reference.
    m_pIBISStrings = std::make_unique<TiXmlDocument>();
    StringTable::Load(IBIS_STRINGS_PATH, *m_pIBISStrings);
}

// Destroys the player records, types and messages, so pointers obtained from the Find functions
// must not be used after this.
void VehicleManager::DeInit()
{
    DeregisterEvents();
    m_PlayerVehicles.clear();
    for (TypeList& list : m_PlayerTypes)
        list.clear();
    for (TypeList& list : m_AITypes)
        list.clear();
    m_IBISMessages.clear();
    m_pIBISStrings.reset();
}

void VehicleManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // The sender is compared by address, so a callback from any other event, or one without data,
    // does nothing.
    if (pData && pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        CacheSectionMatrices(m_LiveVehicles);
}

void VehicleManager::LoadPlayerVehicleTypes()
{
    // A row's position is its PlayerKind, because the loop uses one index for both the row and the
    // list; the rows must stay in the enum's order.
    static const TypeListSource sources[PLAYER_KIND_COUNT] = {
        {"player", "cars", "Prefabs\\Vehicles\\Cars", MakeData<VehicleData>},
        {"player", "streetcars", "Prefabs\\Vehicles\\StreetCars", MakeData<StreetCarData>},
        {"player", "cablecars", "Prefabs\\Vehicles\\CableCars", MakeData<CableCarData>},
    };
    for (int kind = 0; kind < PLAYER_KIND_COUNT; ++kind)
        LoadVehicleList(sources[kind], m_PlayerTypes[kind]);
}

void VehicleManager::LoadAIVehicleTypes()
{
    // The rows follow AIKind in the same way. The four road kinds share VehicleData, and only the
    // rail kinds have data classes of their own.
    static const TypeListSource sources[AI_KIND_COUNT] = {
        {"ai", "cars", "Prefabs\\AI_Vehicles\\Cars", MakeData<VehicleData>},
        {"ai", "buses", "Prefabs\\AI_Vehicles\\Buses", MakeData<VehicleData>},
        {"ai", "trolleybuses", "Prefabs\\AI_Vehicles\\TrolleyBuses", MakeData<VehicleData>},
        {"ai", "trucks", "Prefabs\\AI_Vehicles\\Trucks", MakeData<VehicleData>},
        {"ai", "streetcars", "Prefabs\\AI_Vehicles\\StreetCars", MakeData<StreetCarData>},
        {"ai", "cablecars", "Prefabs\\AI_Vehicles\\CableCars", MakeData<CableCarData>},
    };
    for (int kind = 0; kind < AI_KIND_COUNT; ++kind)
        LoadVehicleList(sources[kind], m_AITypes[kind]);
}

// Opens the vehicles file anew for each list. If it cannot be opened, the list is left as it was;
// a missing section or list element just makes the loop run zero times.
void VehicleManager::LoadVehicleList(const TypeListSource& source, TypeList& list)
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, VEHICLES_PATH)) {
        VMessageLog::SystemMessage("VehicleManager - cannot open: %s", VEHICLES_PATH);
        return;
    }
    TiXmlElement* pSection =
        doc.RootElement() ? doc.RootElement()->FirstChildElement(source.szSection) : nullptr;
    TiXmlElement* pList = pSection ? pSection->FirstChildElement(source.szList) : nullptr;
    for (TiXmlElement* pName = pList ? pList->FirstChildElement("name") : nullptr; pName;
         pName = pName->NextSiblingElement("name")) {
        const char* szValue = pName->Attribute("value");
        const std::string name = szValue ? szValue : "";
        // Only the offending name is dropped; the names after it are still read.
        if (!StaysInFolder(name)) {
            VMessageLog::Warning("VehicleManager - type name leaves its folder, skipped: %s", name.c_str());
            continue;
        }
        // Both files of a type share this stem: "Van" among the player's cars gives
        // Prefabs\Vehicles\Cars\Van.prefab and Prefabs\Vehicles\Cars\Van.xml.
        const std::string stem = std::string(source.szFolder) + "\\" + name;
        auto reference = std::make_unique<VehicleReference>();
        reference->name = name;
        reference->prefabPath = stem + ".prefab";
        reference->data = source.makeData(stem + ".xml");
        // The data object got its path when it was made. Loading it before the reference joins the
        // list means that no search can return a type whose load has not run.
        reference->data->Load();
        // The list holds pointers, so a reference keeps its address when the vector grows.
        list.push_back(std::move(reference));
    }
}

void VehicleManager::LoadIBISMessages()
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, IBIS_MESSAGES_PATH))
        VMessageLog::SystemMessage("IBIS - cannot open: %s", IBIS_MESSAGES_PATH);
    // The order of these two calls puts the player's messages ahead of the dispatcher's in the
    // shared list. A document without a root element adds nothing.
    ReadIBISSection(doc, "playerMessages", true);
    ReadIBISSection(doc, "dispatcherMessages", false);
}

void VehicleManager::ReadIBISSection(const TiXmlDocument& doc, const char* szSection, bool bPlayerMessages)
{
    const TiXmlElement* pRoot = doc.RootElement();
    // The cast selects TinyXML's non-const overload, since the const one returns a const element
    // that pSection could not hold.
    TiXmlElement* pSection = pRoot ? const_cast<TiXmlElement*>(pRoot)->FirstChildElement(szSection) : nullptr;
    if (!pSection)
        return;
    int count = 0;
    XMLHelper::Exchange_Int(pSection, "count", count, false);
    TiXmlElement* pEntry = pSection->FirstChildElement("message");
    // Ends at the count or at the last element, whichever comes first: a count of 3 with five
    // messages reads three, and a count of 5 with three messages also reads three.
    for (int i = 0; i < count && pEntry; ++i, pEntry = pEntry->NextSiblingElement("message")) {
        // The message is stored first and filled in place; the reference stays good because the
        // object is on the heap and not inside the vector.
        auto& message = *m_IBISMessages.emplace_back(std::make_unique<IBISMessage>());
        XMLHelper::Exchange_Int(pEntry, "code", message.code, false);
        XMLHelper::Exchange_VString(pEntry, "message", message.message, false);
        XMLHelper::Exchange_VString(pEntry, "sound", message.sound, false);
        XMLHelper::Exchange_Bool(pEntry, "mustConfirm", message.mustConfirm, false);
        XMLHelper::Exchange_Int(pEntry, "receiveCode", message.receiveCode, false);
        XMLHelper::Exchange_Bool(pEntry, "delayed", message.delayed, false);
        message.message = ToUpperASCII(std::move(message.message));
        message.playerMessage = bPlayerMessages;
    }
}

// Forgets the vehicle without deleting it; a player record that points to it is destroyed. The
// pointer is only compared, never followed, and a vehicle in neither list changes nothing, so a
// second call does no harm.
void VehicleManager::RemoveVehicle(VehicleBase* pVehicle)
{
    std::erase(m_LiveVehicles, pVehicle);
    std::erase_if(m_PlayerVehicles, [pVehicle](const auto& record) { return record->vehicle == pVehicle; });
}

// A kind out of range finds nothing here, whereas FindAIVehicleType falls back to the cars.
VehicleReference* VehicleManager::FindPlayerVehicleType(int kind, const char* szName) const
{
    return kind >= 0 && kind < PLAYER_KIND_COUNT ? FindType(m_PlayerTypes[kind], szName) : nullptr;
}

VehicleReference* VehicleManager::FindAICarType(const char* szName) const
{
    return FindType(m_AITypes[AI_CARS], szName);
}

VehicleReference* VehicleManager::FindAIBusType(const char* szName) const
{
    return FindType(m_AITypes[AI_BUSES], szName);
}

VehicleReference* VehicleManager::FindAITrolleyBusType(const char* szName) const
{
    return FindType(m_AITypes[AI_TROLLEYBUSES], szName);
}

VehicleReference* VehicleManager::FindAITruckType(const char* szName) const
{
    return FindType(m_AITypes[AI_TRUCKS], szName);
}

VehicleReference* VehicleManager::FindAIStreetCarType(const char* szName) const
{
    return FindType(m_AITypes[AI_STREETCARS], szName);
}

VehicleReference* VehicleManager::FindAICableCarType(const char* szName) const
{
    return FindType(m_AITypes[AI_CABLECARS], szName);
}

VehicleReference* VehicleManager::FindAIVehicleType(int kind, const char* szName) const
{
    // The test also keeps the index inside the array: 3 searches the trucks, while -1 and 6 both
    // search the cars.
    return FindType(m_AITypes[kind > AI_CARS && kind < AI_KIND_COUNT ? kind : AI_CARS], szName);
}

// Returns the first record whose vehicle has this type name. Records without a vehicle and
// vehicles without a type name are passed over. The record stays owned by the list and goes with
// RemoveVehicle.
PlayerVehicle* VehicleManager::FindPlayerVehicle(const char* szTypeName) const
{
    if (!szTypeName)
        return nullptr;
    for (const auto& record : m_PlayerVehicles) {
        const char* szType = record->vehicle ? TypeName(*record->vehicle) : nullptr;
        if (szType && std::strcmp(szType, szTypeName) == 0)
            return record.get();
    }
    return nullptr;
}

void VehicleManager::RemovePlayerVehicles(const std::function<bool(const VehicleBase&)>& pick)
{
    // The picks are collected first because RemoveVehicle erases from m_PlayerVehicles, which
    // would invalidate the loop over it.
    std::vector<VehicleBase*> removed;
    for (const auto& pRecord : m_PlayerVehicles)
        if (pRecord->vehicle && pick(*pRecord->vehicle))
            removed.push_back(pRecord->vehicle);
    for (VehicleBase* pVehicle : removed) {
        // The owner is read while the vehicle is certain to exist. The entity goes last, after the
        // lists have let go of the vehicle.
        VisBaseEntity_cl* pOwner = pVehicle->m_pOwner;
        RemoveVehicle(pVehicle);
        if (pOwner)
            VisEntityManager::Instance().RemoveEntity(pOwner);
    }
}

bool VehicleManager::IsOwnVehicle(const VehicleBase& vehicle)
{
    return std::strcmp(vehicle.GetCategory(), "PICKUP") == 0 ||
           std::strcmp(vehicle.GetCategory(), "VAN") == 0;
}

VehicleBase* VehicleManager::FindVehicleAtPoint(const glm::vec3& point) const
{
    return FindSectionContaining(m_LiveVehicles, point);
}
