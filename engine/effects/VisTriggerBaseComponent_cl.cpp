/*
 * Links trigger components in pairs of one source and one non-source. Both partners list each
 * other: OnLink adds the two entries and OnUnlink removes the two, and the lists must stay
 * mirrored because they hold plain pointers.
 */
#include "engine/effects/VisTriggerBaseComponent_cl.h"

#include <algorithm>

V_IMPLEMENT_ABSTRACT_TYPE(VisTriggerBaseComponent_cl, IVObjectComponent)
V_BEGIN_VARTABLE(VisTriggerBaseComponent_cl)
V_VARIABLE_SETTER("ComponentID", String, SetComponentIDText, "", "The id that links name")
V_END_VARTABLE(VisTriggerBaseComponent_cl)

VisTriggerBaseComponent_cl::~VisTriggerBaseComponent_cl()
{
    // Each OnUnlink removes the last entry here and this component's entry in the partner, so the
    // loop ends and no partner keeps a pointer to a destroyed component.
    while (!m_links.empty())
        OnUnlink(m_links.back());
}

bool VisTriggerBaseComponent_cl::OnLink(VisTriggerBaseComponent_cl* pOther)
{
    // Refusing an existing link keeps each partner listed once.
    if (!pOther || pOther == this || pOther->IsSource() == IsSource() || IsLinkedTo(pOther))
        return false;
    m_links.push_back(pOther);
    pOther->m_links.push_back(this);
    return true;
}

bool VisTriggerBaseComponent_cl::LinkTo(IVObjectComponent* pOther)
{
    // The type test has to pass before the static_cast, which checks nothing itself.
    return pOther && pOther->IsOfType(&VisTriggerBaseComponent_cl::s_Type) &&
           OnLink(static_cast<VisTriggerBaseComponent_cl*>(pOther));
}

bool VisTriggerBaseComponent_cl::OnUnlink(VisTriggerBaseComponent_cl* pOther)
{
    // Also covers null, for which IsLinkedTo returns false.
    if (!IsLinkedTo(pOther))
        return false;
    std::erase(m_links, pOther);
    std::erase(pOther->m_links, this);
    return true;
}

VisTriggerBaseComponent_cl* VisTriggerBaseComponent_cl::GetLink(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetLinkCount())
        return nullptr;
    return m_links[static_cast<size_t>(iIndex)];
}

bool VisTriggerBaseComponent_cl::IsLinkedTo(const VisTriggerBaseComponent_cl* pOther) const
{
    return pOther && std::find(m_links.begin(), m_links.end(), pOther) != m_links.end();
}

bool VisTriggerBaseComponent_cl::SetComponentIDText(const char* szID)
{
    SetComponentID(szID);
    return true;
}
