/*
 * Exchanges a goal tree with an archive in either direction, through one routine for saving and
 * loading. Each goal passes its fixed fields first, then its sub-goals, which run through the same
 * routine, then its dependencies. A failure is kept in the archive, so callers look there for the
 * outcome.
 */
#include "game/gameplay/Goal.h"

#include "engine/base/VArchive.h"

namespace {

// The least a record can take: a sub-goal's fixed fields, a dependency's three numbers.
constexpr size_t MIN_GOAL_BYTES = 1 + 4 + 1 + 4 + 12 + 8 + 8 + 1 + 4 + 4 + 4 + 4;
constexpr size_t DEPENDENCY_BYTES = 12;

bool InRange(int32_t iValue, int32_t iMax)
{
    return iValue >= 0 && iValue <= iMax;
}

// A count, then reading replaces the list; false when the archive cannot hold that many.
template <class T> bool ExchangeCount(VArchive& ar, std::vector<T>& list, size_t iEntryBytes)
{
    // When saving, this is the count written. When loading, the archive replaces it, and CanHold
    // tests it against the least size of an entry before the resize, so a damaged count can't ask
    // for a huge list.
    int32_t iCount = static_cast<int32_t>(list.size());
    ar.Exchange(iCount);
    if (ar.IsSaving())
        return true;
    list.clear();
    if (ar.IsFailed() || !ar.CanHold(iCount, iEntryBytes))
        return false;
    list.resize(static_cast<size_t>(iCount));
    return true;
}

} // namespace

V_IMPLEMENT_TYPE(Goal, VTypedObject)

void Goal::Serialize(VArchive& ar)
{
    uint8_t iVersion = RECORD_VERSION;
    ar.Exchange(iVersion);
    if (iVersion != RECORD_VERSION) {
        ar.SetFailed();
        return;
    }
    ar.Exchange(m_iID).Exchange(m_bEnabled).Exchange(m_szName);
    for (int32_t& iValue : m_iValues)
        ar.Exchange(iValue);
    for (float& fValue : m_fValues)
        ar.Exchange(fValue);
    for (std::string& text : m_szTexts)
        ar.Exchange(text);
    ar.Exchange(m_iFlags).Exchange(m_iType).Exchange(m_iTarget);
    // Tested on loading alone. A type of 4 fails the archive before any sub-goal is read.
    if (ar.IsLoading() && !ar.IsFailed() &&
        (!InRange(m_iType, MAX_TYPE) || !InRange(m_iTarget, MAX_TARGET))) {
        ar.SetFailed();
        return;
    }
    ExchangeSubGoals(ar);
    ExchangeDependencies(ar);
}

void Goal::ExchangeSubGoals(VArchive& ar)
{
    if (!ExchangeCount(ar, m_SubGoals, MIN_GOAL_BYTES))
        return;
    for (std::unique_ptr<Goal>& pGoal : m_SubGoals) {
        if (ar.IsFailed())
            return;
        // A freshly resized list holds null pointers, so loading creates each goal here. A null
        // entry met while saving becomes a default goal, which keeps the records equal to the
        // count.
        if (!pGoal)
            pGoal = std::make_unique<Goal>();
        pGoal->Serialize(ar);
    }
}

void Goal::ExchangeDependencies(VArchive& ar)
{
    if (!ExchangeCount(ar, m_Dependencies, DEPENDENCY_BYTES))
        return;
    for (GoalDependency& dependency : m_Dependencies)
        for (int32_t& iValue : dependency.values)
            ar.Exchange(iValue);
}
