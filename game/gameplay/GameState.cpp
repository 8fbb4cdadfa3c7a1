#include "game/gameplay/GameState.h"

#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "game/core/WorldBounds.h"
#include "game/gameplay/RewardManager.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr const char* VARIABLE_CATALOGUE = "Strings\\GameVariables.xml";
constexpr int32_t RECORD_VERSION = 1;
// A fuel variable loaded below this is raised to it, so a saved empty tank still starts.
constexpr float MIN_SAVED_FUEL = 10.0f;
constexpr const char* FUEL_VARIABLES[] = {"V_PickupFuel", "V_VanFuel"};
// A saved direction is a unit vector; the slack takes the rounding of its components.
constexpr float DIRECTION_COMPONENT_LIMIT = 1.01f;
// More than a driver earns or owes in any game; beyond it a float no longer counts in cents.
constexpr float CREDITS_LIMIT = 1e9f;

// The least bytes one list entry takes in a save, so that a count read from a corrupt file is
// checked against what the rest of the file can hold before anything is built.
constexpr size_t VEHICLE_STATE_BYTES = 4 + 4 + 6 * 4;
constexpr size_t LOCATION_STATE_BYTES = 4 + 4 + 1;
constexpr size_t VARIABLE_BYTES = 4 + 4 + 1;
constexpr size_t FLAG_BYTES = 1;
constexpr size_t SUNGLASS_BYTES = 4 + 4 + 4 + 4 + 4;

struct CatalogueType
{
    const char* szWord;
    uint32_t iTag;
};

constexpr CatalogueType CATALOGUE_TYPES[] = {
    {"BOOL", Variable::TYPE_BOOL},
    {"INT", Variable::TYPE_INT},
    {"FLOAT", Variable::TYPE_FLOAT},
    {"STRING", Variable::TYPE_STRING},
};

uint32_t CatalogueTag(const std::string& word)
{
    for (const CatalogueType& type : CATALOGUE_TYPES)
        if (word == type.szWord)
            return type.iTag;
    return 0;
}

template <class T, class Setter>
void ReadValue(TiXmlElement* e, bool (*exchange)(TiXmlElement*, const char*, T&, bool), Variable& variable,
               Setter set)
{
    T value{};
    exchange(e, "value", value, false);
    (variable.*set)(value);
}

// The catalogue's "value" into the variable, with the exchange function of its type.
void ReadCatalogueValue(TiXmlElement* e, Variable& variable)
{
    switch (variable.GetType()) {
    case Variable::TYPE_BOOL:
        return ReadValue(e, &XMLHelper::Exchange_Bool, variable, &Variable::SetBool);
    case Variable::TYPE_INT:
        return ReadValue(e, &XMLHelper::Exchange_Int, variable, &Variable::SetInt);
    case Variable::TYPE_FLOAT:
        return ReadValue(e, &XMLHelper::Exchange_Float, variable, &Variable::SetFloat);
    default:
        return ReadValue(e, &XMLHelper::Exchange_VString, variable, &Variable::SetString);
    }
}

void ExchangeVector3(VArchive& ar, float v[4])
{
    ar.Exchange(v[0]).Exchange(v[1]).Exchange(v[2]);
}

bool IsDirection(const float direction[3])
{
    for (int i = 0; i < 3; ++i)
        if (!WorldBounds::Within(direction[i], -DIRECTION_COMPONENT_LIMIT, DIRECTION_COMPONENT_LIMIT))
            return false;
    return true;
}

// Names a field once in the list of those set back.
void Refuse(const char* szName, std::string& refused)
{
    if (refused.find(szName) == std::string::npos)
        refused += std::string(refused.empty() ? "" : ", ") + szName;
}

// A vector out of range is set back to a fresh state's: the origin, or no direction.
void KeepVector(float v[4], bool (*inRange)(const float*), const char* szName, std::string& refused)
{
    if (inRange(v))
        return;
    const float fresh[4] = {0, 0, 0, 1};
    std::copy_n(fresh, 4, v);
    Refuse(szName, refused);
}

void KeepValue(float& fValue, float fLow, float fHigh, const char* szName, std::string& refused)
{
    if (WorldBounds::KeepWithin(fValue, fLow, fHigh, 0.0f))
        Refuse(szName, refused);
}

void ExchangeVersion(VArchive& ar)
{
    // Written for later versions of the record; this one reads every version alike.
    int32_t iVersion = RECORD_VERSION;
    ar.Exchange(iVersion);
}

// A count, then the entries. Reading replaces the list, and stops at the first failure.
template <class T, class ExchangeOne>
void ExchangeList(VArchive& ar, std::vector<T>& list, size_t iEntryBytes, ExchangeOne exchangeOne)
{
    int32_t iCount = static_cast<int32_t>(list.size());
    ar.Exchange(iCount);
    if (ar.IsSaving()) {
        for (T& entry : list)
            exchangeOne(ar, entry);
        return;
    }
    list.clear();
    if (ar.IsFailed() || !ar.CanHold(iCount, iEntryBytes))
        return;
    for (int32_t i = 0; i < iCount && !ar.IsFailed(); ++i)
        exchangeOne(ar, list.emplace_back());
}

void ExchangeVehicleState(VArchive& ar, VehicleState& state)
{
    ExchangeVersion(ar);
    ar.Exchange(state.vehicleName);
    ExchangeVector3(ar, state.position);
    ExchangeVector3(ar, state.direction);
}

void ExchangeLocationState(VArchive& ar, LocationState& state)
{
    ExchangeVersion(ar);
    ar.Exchange(state.m_iLocationID).Exchange(state.m_bDiscovered);
}

void ExchangeFlag(VArchive& ar, uint8_t& flag)
{
    bool bValue = flag != 0;
    ar.Exchange(bValue);
    flag = bValue ? 1 : 0;
}

void ExchangeSunglass(VArchive& ar, Sunglass& pair)
{
    ExchangeVersion(ar);
    ar.Exchange(pair.model).Exchange(pair.desc).Exchange(pair.price).Exchange(pair.rendermode);
}

void ExchangeVariable(VArchive& ar, std::unique_ptr<Variable>& variable)
{
    uint32_t iTag = variable ? variable->GetType() : 0;
    ar.Exchange(iTag);
    if (ar.IsLoading()) {
        variable.reset(ar.IsFailed() ? nullptr : Variable::CreateByTag(iTag));
        if (!variable) {
            ar.SetFailed(); // no class to read the rest of the record with
            return;
        }
    }
    variable->Serialize(ar);
}

// Saving takes the flags from the lists; loading keeps them pending in the state.
template <class Item, class Flag>
void ExchangeFlags(VArchive& ar, const std::vector<std::unique_ptr<Item>>& items, Flag flag,
                   std::vector<uint8_t>& pending)
{
    std::vector<uint8_t> flags;
    if (ar.IsSaving())
        for (const auto& item : items)
            flags.push_back((*item).*flag ? 1 : 0);
    ExchangeList(ar, flags, FLAG_BYTES, ExchangeFlag);
    if (ar.IsLoading())
        pending = std::move(flags);
}

// Each pending flag onto the item of its index; flags beyond the list are dropped.
template <class Item, class Apply>
void ApplyPending(std::vector<uint8_t>& pending, const std::vector<std::unique_ptr<Item>>& items, Apply apply)
{
    const size_t iCount = std::min(pending.size(), items.size());
    for (size_t i = 0; i < iCount; ++i)
        apply(*items[i], pending[i] != 0);
    pending.clear();
}

} // namespace

GameState::GameState(bool bLoaded) : m_bLoaded(bLoaded)
{
    if (!bLoaded)
        LoadVariables();
}

GameState::~GameState() = default;

void GameState::Serialize(VArchive& ar)
{
    ExchangeVersion(ar);
    ExchangeVersion(ar);
    ExchangeVector3(ar, m_vStartPosition);
    ExchangeVector3(ar, m_vStartDirection);
    ExchangeList(ar, m_VehicleStates, VEHICLE_STATE_BYTES, ExchangeVehicleState);
    ExchangeList(ar, m_LocationStates, LOCATION_STATE_BYTES, ExchangeLocationState);
    ar.Exchange(m_fTimeOfDay).Exchange(m_fCredits);
    ar.Exchange(m_iCoffeeCount).Exchange(m_iFuseCount).Exchange(m_iVBeltCount);
    ExchangeVariables(ar);
    const RewardManager& rewards = RewardManager::Instance();
    ExchangeFlags(ar, rewards.m_Rewards, &Reward::m_bEarned, m_PendingRewardFlags);
    ExchangeFlags(ar, rewards.m_RewardObjects, &RewardObject::m_bUnlocked, m_PendingRewardObjectFlags);
    for (int& iWheelCap : m_iWheelCaps)
        ar.Exchange(iWheelCap);
    ExchangeList(ar, m_Sunglasses, SUNGLASS_BYTES, ExchangeSunglass);
    ar.Exchange(m_iWornSunglass);
    const bool bWornInList = m_iWornSunglass >= NO_SUNGLASS && m_iWornSunglass < int(m_Sunglasses.size());
    if (ar.IsLoading() && !bWornInList)
        ar.SetFailed();
}

std::string GameState::KeepValuesInRange()
{
    std::string refused;
    KeepVector(m_vStartPosition, &WorldBounds::IsPlace, "start position", refused);
    KeepVector(m_vStartDirection, &IsDirection, "start direction", refused);
    for (VehicleState& vehicle : m_VehicleStates) {
        KeepVector(vehicle.position, &WorldBounds::IsPlace, "vehicle placement", refused);
        KeepVector(vehicle.direction, &IsDirection, "vehicle placement", refused);
    }
    KeepValue(m_fTimeOfDay, 0.0f, 1.0f, "time of day", refused);
    KeepValue(m_fCredits, -CREDITS_LIMIT, CREDITS_LIMIT, "credits", refused);
    return refused;
}

void GameState::ExchangeVariables(VArchive& ar)
{
    ExchangeList(ar, m_Variables, VARIABLE_BYTES, ExchangeVariable);
    if (ar.IsLoading() && !ar.IsFailed())
        RaiseFuelMinimum();
}

void GameState::RaiseFuelMinimum()
{
    for (const char* szName : FUEL_VARIABLES) {
        Variable* pFuel = FindVariable(szName);
        if (pFuel && pFuel->GetFloat() < MIN_SAVED_FUEL)
            pFuel->SetFloat(MIN_SAVED_FUEL);
    }
}

Variable* GameState::FindVariable(const char* szName) const
{
    const std::string name = szName ? szName : "";
    for (const auto& pVariable : m_Variables)
        if (pVariable->GetName() == name)
            return pVariable.get();
    return nullptr;
}

void GameState::LoadVariables()
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, VARIABLE_CATALOGUE)) {
        VMessageLog::SystemMessage("GameState - cannot open: %s", VARIABLE_CATALOGUE);
        return;
    }
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement("variable"); e;
         e = e->NextSiblingElement("variable")) {
        std::string name, type;
        XMLHelper::Exchange_VString(e, "name", name, false);
        XMLHelper::Exchange_VString(e, "type", type, false);
        std::unique_ptr<Variable> pVariable(Variable::Create(name.c_str(), CatalogueTag(type)));
        if (!pVariable)
            continue;
        ReadCatalogueValue(e, *pVariable);
        m_Variables.push_back(std::move(pVariable));
    }
}

void GameState::SetWheelCapCollected(int iIndex)
{
    if (iIndex < 0 || iIndex >= WHEEL_CAP_COUNT)
        return;
    m_iWheelCaps[iIndex] = 1;
    if (Variable* pCount = FindVariable("V_WheelCaps"))
        pCount->SetInt(int(std::count(std::begin(m_iWheelCaps), std::end(m_iWheelCaps), 1)));
}

bool GameState::HasSunglass(const char* szDesc) const
{
    const std::string desc = szDesc ? szDesc : "";
    return std::any_of(m_Sunglasses.begin(), m_Sunglasses.end(),
                       [&](const Sunglass& pair) { return pair.desc == desc; });
}

void GameState::ApplyRewardFlags()
{
    ApplyPending(m_PendingRewardFlags, RewardManager::Instance().m_Rewards, [](Reward& reward, bool bEarned) {
        reward.m_bEarned = bEarned;
        if (bEarned)
            reward.m_bShown = true; // an earned reward from the save is not announced again
    });
}

void GameState::ApplyRewardObjectFlags()
{
    ApplyPending(m_PendingRewardObjectFlags, RewardManager::Instance().m_RewardObjects,
                 [](RewardObject& object, bool bUnlocked) { object.m_bUnlocked = bUnlocked; });
}
