/*
 * Builds the list of unlockable vehicles from the reward file at each scene load and finds entries
 * in it by name or prefab. LoadRewardObjects reads one object per element, each with the rewards
 * it requires, then unlocks the default object and lets the game state apply its flags. Wrong
 * counts and bad lists are logged and the load carries on. The list owns the objects, so a pointer
 * from a lookup is good only until the next load or world unload.
 */
#include "game/gameplay/RewardManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <tinyxml.h>

namespace {

bool LoadRewardFile(TiXmlDocument& doc)
{
    std::string why;
    if (XMLHelper::LoadDocument(doc, RewardManager::REWARDS_FILE, &why))
        return true;
    // An absent file is logged as a plain message; one that exists but does not load earns a
    // warning with the reason.
    if (VFileManager::Instance().Exists(RewardManager::REWARDS_FILE))
        VMessageLog::Warning("GameState - cannot open: %s (%s)", RewardManager::REWARDS_FILE, why.c_str());
    else
        VMessageLog::SystemMessage("GameState - cannot open: %s", RewardManager::REWARDS_FILE);
    return false;
}

std::string Text(TiXmlElement* pElement, const char* szName)
{
    std::string value;
    XMLHelper::Exchange_VString(pElement, szName, value, false);
    return value;
}

// The result starts at 0, so that is what the caller gets when the helper leaves it untouched.
int Int(TiXmlElement* pElement, const char* szName)
{
    int value = 0;
    XMLHelper::Exchange_Int(pElement, szName, value, false);
    return value;
}

float Float(TiXmlElement* pElement, const char* szName)
{
    float value = 0.0f;
    XMLHelper::Exchange_Float(pElement, szName, value, false);
    return value;
}

// At most iMax of the list's comma-separated entries.
std::vector<std::string_view> Entries(std::string_view list, int iMax)
{
    // With iMax 2, "3, 7,9" gives "3" and " 7", blanks included. "5," gives just "5", because
    // nothing is left after the comma, while "5,,6" has an empty middle entry. A limit of 0 or
    // less gives none. The entries are views into the caller's text, which must outlive them.
    std::vector<std::string_view> entries;
    while (!list.empty() && int(entries.size()) < iMax) {
        const size_t comma = list.find(',');
        entries.push_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return entries;
}

// The whole text must be one number, apart from blanks around it: " 12 " gives 12, while "12x",
// "+5", an empty text and a number too large for an int fail. On failure value keeps what it held.
bool ParseInt(std::string_view text, int& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Compares one chosen text field of each object, case included, and the first match wins. A null
// szText is searched as an empty text. The pointer returned is still owned by the list.
template <class List> auto FindBy(const List& list, std::string RewardObject::*pField, const char* szText)
{
    const std::string_view text = szText ? szText : "";
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& p) { return (*p).*pField == text; });
    return found == list.end() ? nullptr : found->get();
}

} // namespace

const VEventSet& RewardManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void RewardManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnAfterSceneLoaded)
        LoadRewardObjects();
    else if (pData->m_pSender == &VisEngineEvents::OnWorldDeInit)
        m_RewardObjects.clear();
}

void RewardManager::LoadRewardObjects()
{
    // Emptied before reading, so a file that fails to load leaves no objects from the previous
    // scene.
    m_RewardObjects.clear();
    TiXmlDocument doc;
    TiXmlElement* pObjects = LoadRewardFile(doc) ? doc.RootElement()->FirstChildElement("objects") : nullptr;
    if (pObjects) {
        const int iCount = Int(pObjects, "count");
        TiXmlElement* pElement = pObjects->FirstChildElement("object");
        // Stops at the count or at the last element, whichever comes first. A count of 5 over 3
        // elements reads 3 and warns below; a count of 2 over 3 elements reads 2 without a
        // warning.
        for (int i = 0; i < iCount && pElement; ++i, pElement = pElement->NextSiblingElement("object"))
            m_RewardObjects.push_back(ReadRewardObject(pElement));
        if (int(m_RewardObjects.size()) < iCount)
            VMessageLog::Warning("%s: \"objects\" counts %d objects but holds %d; the game offers those",
                                 REWARDS_FILE, iCount, int(m_RewardObjects.size()));
    }
    // Must follow the reading, as the lookup needs the filled list; it finds nothing when the file
    // failed or lacks this object.
    if (RewardObject* pDefault = FindRewardObject(DEFAULT_OBJECT))
        pDefault->m_bUnlocked = true;
    // Comes last because the saved flags go by index and need the complete list, and so that they
    // have the final word over the default unlock.
    if (GameState* pState = GameStateManager::Instance().m_pGameState)
        pState->ApplyRewardObjectFlags();
}

std::unique_ptr<RewardObject> RewardManager::ReadRewardObject(TiXmlElement* pElement)
{
    auto pObject = std::make_unique<RewardObject>();
    RewardObject& object = *pObject;
    object.m_szName = Text(pElement, "name");
    object.m_szCategory = Text(pElement, "category");
    object.m_szDesc = Text(pElement, "desc");
    object.m_szPrefab = Text(pElement, "prefab");
    object.m_fCredits = Float(pElement, "credits");
    object.m_iBadReward = Int(pElement, "badReward");
    object.m_iCancelReward = Int(pElement, "cancelReward");
    object.m_fCancelCredits = Float(pElement, "cancelCredits");
    object.m_szScreenTexture = Text(pElement, "screenTexture");
    object.m_szObjectTexture = Text(pElement, "objectTexture");
    object.m_szObjectLength = Text(pElement, "objectLength");
    object.m_szSeats = Text(pElement, "seats");
    // Needs m_szName to be set already, since the warnings quote it.
    ReadRequiredRewards(pElement, object);
    return pObject;
}

void RewardManager::ReadRequiredRewards(TiXmlElement* pElement, RewardObject& object)
{
    const int iCount = Int(pElement, "rewardCount");
    // This string must stay alive and unchanged while the entries are used, as they point into it.
    const std::string list = Text(pElement, "rewards");
    // The list's own length bounds what is read, whatever the count claims.
    const std::vector<std::string_view> entries = Entries(list, iCount);
    for (std::string_view entry : entries) {
        int iID = 0;
        // One bad entry voids the whole list: "4,x,6" with a count of 3 stores 4, fails on "x" and
        // ends with no requirements. With a count of 1 the "x" is never looked at and 4 is
        // required.
        if (!ParseInt(entry, iID)) {
            VMessageLog::Warning("%s: the rewards \"%s\" of \"%s\" are not numbers; it requires none",
                                 REWARDS_FILE, list.c_str(), object.m_szName.c_str());
            object.m_RequiredRewards.clear();
            return;
        }
        object.m_RequiredRewards.push_back(iID);
    }
    // A count of 3 over "4,6" keeps both and warns; a list longer than its count is cut without a
    // message.
    if (iCount > int(entries.size()))
        VMessageLog::Warning("%s: \"%s\" counts %d rewards but lists %d; it requires those", REWARDS_FILE,
                             object.m_szName.c_str(), iCount, int(entries.size()));
}

RewardObject* RewardManager::FindRewardObject(const char* szName) const
{
    return FindBy(m_RewardObjects, &RewardObject::m_szName, szName);
}

RewardObject* RewardManager::FindRewardObjectByPrefab(const char* szPrefab) const
{
    return FindBy(m_RewardObjects, &RewardObject::m_szPrefab, szPrefab);
}
