/*
 * Carries a job from start to payment. A timetable run hands its work to its schedule and copies
 * the schedule's state, while a side mission resets the shared step counter, draws a variant and
 * keeps its description on the message line. Area and variant together form the keys of the scene
 * objects, so both must stay unchanged until End has cleaned up. End then pays by the final state.
 */
#include "game/gameplay/Mission.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VRandom.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/ObjectiveFactory.h"
#include "game/gameplay/Schedule.h"
#include "game/ui/GUITextContext.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"

#include <array>
#include <tinyxml.h>
#include <vector>

namespace {

// Update asks for the text again on each call, so a short time is enough to keep it up.
constexpr float MESSAGE_SECONDS = 0.1f;

// The word every text key of a side mission is built around, by kind.
constexpr const char* TEXT_STEMS[Mission::KIND_COUNT] = {
    nullptr, "Shunt", "Guard", "VBelt", "Fuse", "Fuel", "GetChange", "ScheduleChange", "Schoolbus"};

// How many prepared versions of each kind the level has in each area; 0: not offered there.
constexpr int VARIANT_COUNTS[Mission::KIND_COUNT][Mission::AREA_COUNT] = {
    {0, 0, 0}, {0, 1, 0}, {1, 3, 3}, {5, 6, 6}, {5, 6, 6}, {5, 6, 6}, {1, 0, 1}, {1, 3, 2}, {2, 1, 0}};

// What ending a side mission takes out of the world, by kind.
struct CleanUpRule
{
    std::array<const char*, 3> categories; // of the player's vehicles removed; null where fewer
    bool bEveryBus = false;                // also every bus of the player's
    const char* szDriver = nullptr;        // the variant's driver figure, hidden
    bool bDriverComponents = false;        // the driver also loses its object components
};

// Indexed by kind, so the rows must follow the KIND_ constants. The first row is empty because
// CleanUp leaves before the lookup for a timetable run.
const CleanUpRule CLEAN_UP_RULES[Mission::KIND_COUNT] = {
    {},
    {{"SERVICE_CAR", "BUS", "ARTICULATED_BUS"}},
    {{"SERVICE_CAR", "BUS"}},
    {{"SERVICE_CAR", "BUS"}, false, "MissionVBeltDriver"},
    {{"SERVICE_CAR", "BUS"}, false, "MissionFuseDriver"},
    {{"SERVICE_CAR", "BUS"}, false, "MissionFuelDriver", true},
    {{"SERVICE_CAR"}, true},
    {{"SERVICE_CAR"}},
    {{"SCHOOLBUS", "SERVICE_CAR"}},
};

// The price of the part a repair mission used up, paid with its completion credits.
const char* PartPriceKey(int iKind)
{
    // Null tells Pay that the kind has no part to refund.
    if (iKind == Mission::KIND_VBELT)
        return "VBeltPrice";
    return iKind == Mission::KIND_FUSE ? "FusePrice" : nullptr;
}

// With bEveryBus set, a bus goes whatever its category; otherwise one of the listed categories
// must match, in any case of letters.
bool IsRemoved(const VehicleBase& vehicle, const CleanUpRule& rule)
{
    if (rule.bEveryBus && vehicle.IsBus())
        return true;
    for (const char* szCategory : rule.categories)
        if (szCategory && VStringUtil::EqualsNoCase(vehicle.GetCategory(), szCategory))
            return true;
    return false;
}

// Several entities may share a key, so all matches are returned. The pointers are borrowed from
// the entity manager.
std::vector<VisBaseEntity_cl*> EntitiesKeyed(const std::string& key)
{
    std::vector<VisBaseEntity_cl*> keyed;
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        if (VStringUtil::EqualsNoCase(pEntity->GetObjectKey(), key))
            keyed.push_back(pEntity);
    return keyed;
}

} // namespace

Mission::Mission() = default;

Mission::Mission(int iKind) : m_iKind(iKind) {}

Mission::~Mission() = default;

void Mission::LoadTexts(const TiXmlDocument& texts)
{
    // Kind 0 has a null stem, which must not reach the string concatenation, and a kind past the
    // table has no stem at all. KIND_VBELT gives keys such as "MissionVBeltName".
    if (m_iKind <= KIND_SCHEDULE || m_iKind >= KIND_COUNT)
        return;
    const std::string stem = std::string("Mission") + TEXT_STEMS[m_iKind];
    m_szName = StringTable::GetString(texts, (stem + "Name").c_str());
    m_szDescription = StringTable::GetString(texts, (stem + "Desc").c_str());
    m_fCreditsComplete = StringTable::GetFloat(texts, (stem + "CreditsComplete").c_str());
    m_fCreditsFailed = StringTable::GetFloat(texts, (stem + "CreditsFailed").c_str());
}

bool Mission::CreateSchedule(const char* szPath)
{
    // The mission owns the schedule through m_pOwnSchedule, and m_pSchedule only points at it.
    // Both are set before reading, so after a false result the mission still holds a schedule,
    // perhaps partly filled. A second call destroys the first schedule.
    m_pOwnSchedule = std::make_unique<Schedule>(this);
    m_pSchedule = m_pOwnSchedule.get();
    return ObjectiveFactory::LoadSchedule(szPath, *m_pSchedule);
}

void Mission::Start(int* pStartTimeIndex)
{
    m_iState = STATE_RUNNING;
    if (!IsSideMission()) {
        if (m_pSchedule)
            m_pSchedule->Start(pStartTimeIndex, false);
        return;
    }
    // The counter is shared by the side missions, so the steps of the previous one must be wiped
    // before this one begins.
    if (Variable* pStep = StepVariable())
        pStep->SetInt(0);
    const int iCount = GetVariantCount();
    // An area without variants gives a count of 0, which must not become the divisor; the variant
    // is then 0.
    m_iVariant = iCount > 0 ? VRandom::Rand() % iCount : 0;
}

void Mission::Update()
{
    if (!IsSideMission()) {
        if (m_pSchedule) {
            m_pSchedule->Update();
            // Copied after the schedule's step, so its completion or failure shows at once. The
            // number isn't converted, so the schedule's states must use the same values as the
            // STATE_ constants.
            m_iState = m_pSchedule->m_iState;
        }
        return;
    }
    ShowOnFreeMessageLine(m_szDescription);
    // The scripts of the side missions, stepped by the step variable, are not in the game yet.
}

// Pay reads m_iState, so the reset has to come last. A mission ended while still running is
// cleaned up but neither earns nor costs credits.
void Mission::End()
{
    CleanUp();
    Pay();
    m_iState = STATE_NOT_RUNNING;
}

void Mission::CleanUp() const
{
    if (!IsSideMission()) {
        if (m_pSchedule)
            m_pSchedule->Stop();
        return;
    }
    // Keeps a kind beyond the last one from indexing past the rule table.
    if (m_iKind >= KIND_COUNT)
        return;
    const CleanUpRule& rule = CLEAN_UP_RULES[m_iKind];
    if (m_iKind == KIND_GUARD)
        HideGuardPoints();
    if (m_iKind == KIND_SCHEDULE_CHANGE)
        ClearScheduleBoards();
    // The rule is captured by reference, which holds because it lives in the constant table.
    VehicleManager::Instance().RemovePlayerVehicles(
        [&rule](const VehicleBase& vehicle) { return IsRemoved(vehicle, rule); });
    if (rule.szDriver)
        HideDriver(rule.szDriver, rule.bDriverComponents);
}

void Mission::HideGuardPoints() const
{
    // For area 1 and variant 2 the key is "MissionGuardPoint_D1_V2", and each mesh found under it
    // is hidden by an empty visibility mask.
    const std::string key = FormatSpawnName("MissionGuardPoint");
    for (VisStaticMeshInstance_cl* pPoint :
         VisSceneElementManager::Instance().FindElementsOfTypeByKey<VisStaticMeshInstance_cl>(key.c_str(),
                                                                                              true))
        pPoint->SetVisibleBitmask(0);
}

void Mission::HideDriver(const char* szBase, bool bRemoveComponents) const
{
    // A variant whose driver isn't in the scene is passed over without a message.
    VisBaseEntity_cl* pDriver = VisEntityManager::Instance().FindEntityByKey(FormatSpawnName(szBase).c_str());
    if (!pDriver)
        return;
    pDriver->SetVisibleBitmask(0);
    if (bRemoveComponents)
        pDriver->RemoveAllComponents();
}

// The timetable boards the player changed: their old and new faces hidden, their action points gone.
void Mission::ClearScheduleBoards() const
{
    for (VisBaseEntity_cl* pBoard : EntitiesKeyed(FormatSpawnName("MissionScheduleChange"))) {
        for (VisObject3D_cl* pChild : pBoard->GetChildren()) {
            // Children that aren't entities fail the cast and are skipped, and so are entities
            // under other keys.
            auto* pFace = dynamic_cast<VisBaseEntity_cl*>(pChild);
            if (pFace && (VStringUtil::EqualsNoCase(pFace->GetObjectKey(), "old") ||
                          VStringUtil::EqualsNoCase(pFace->GetObjectKey(), "new")))
                pFace->SetVisibleBitmask(0);
        }
        // This takes every component off the board, not just the action point.
        pBoard->RemoveAllComponents();
    }
}

void Mission::Pay() const
{
    GameState* pState = GameStateManager::Instance().m_pGameState;
    if (!pState)
        return;
    // The failure credits are subtracted, so a positive number in the texts is a penalty. Nothing
    // here stops the balance from going below zero.
    if (m_iState == STATE_FAILED) {
        pState->m_fCredits -= m_fCreditsFailed;
        return;
    }
    if (m_iState != STATE_COMPLETED)
        return;
    pState->m_fCredits += m_fCreditsComplete;
    // The part's price comes on top of the reward: with 50 credits for completion and a price of
    // 20, the player gains 70.
    if (const char* szPriceKey = PartPriceKey(m_iKind)) {
        TiXmlDocument values;
        StringTable::Load("Strings\\GameValues.xml", values);
        pState->m_fCredits += StringTable::GetFloat(values, szPriceKey);
    }
}

// Returns 0 for a kind or area outside the table as well as for one not offered, so Start can use
// the result without its own range tests. KIND_VBELT in area 0 gives 5.
int Mission::GetVariantCount() const
{
    if (m_iKind < 0 || m_iKind >= KIND_COUNT || m_iArea < 0 || m_iArea >= AREA_COUNT)
        return 0;
    return VARIANT_COUNTS[m_iKind][m_iArea];
}

// Area 1 and variant 2 turn "MissionFuelDriver" into "MissionFuelDriver_D1_V2". A null base counts
// as empty.
std::string Mission::FormatSpawnName(const char* szBase) const
{
    return VStringUtil::Format("%s_D%d_V%d", szBase ? szBase : "", m_iArea, m_iVariant);
}

// Carries no variant, so the variants of an area share one spawn point, such as
// "MissionSpawnServiceCar_D2".
std::string Mission::FormatServiceCarSpawnName() const
{
    return "MissionSpawnServiceCar_D" + std::to_string(m_iArea);
}

Variable* Mission::StepVariable()
{
    GameState* pState = GameStateManager::Instance().m_pGameState;
    if (!pState)
        return nullptr;
    if (Variable* pStep = pState->FindVariable(STEP_VARIABLE))
        return pStep;
    VMessageLog::Warning(
        "Mission - the game variables have no %s; the side missions count their steps in one "
        "of their own",
        STEP_VARIABLE);
    // The game state owns the new variable; callers only borrow the pointer.
    pState->m_Variables.push_back(std::make_unique<IntegerVariable>(STEP_VARIABLE));
    return pState->m_Variables.back().get();
}

void Mission::ShowOnFreeMessageLine(const std::string& text)
{
    GameManager& game = GameManager::Instance();
    const GUITextContext* pLine = game.m_spMessageContext.GetPtr();
    if (!pLine || text.empty())
        return;
    // Hidden, empty or with a duration of zero, the line counts as free. Otherwise it must already
    // hold this same text, which lets a mission renew its own message without replacing another.
    const bool bFree = !pLine->m_bVisible || pLine->m_szText.empty() || pLine->m_fDuration == 0.0f;
    if (bFree || VStringUtil::EqualsNoCase(pLine->m_szText, text))
        game.ShowMessage(text.c_str(), MESSAGE_SECONDS, true);
}
