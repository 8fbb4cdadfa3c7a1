// The base of the trigger components: a source on what fires (a trigger box) linked to targets
// on what reacts (a door, an event). A link is two-way and undone when either side goes. The
// component's id ("Connect [Source]") is what scene and prefab links name; the variable
// "ComponentID" sets it from a component parameter string.
#pragma once

#include "engine/core/IVObjectComponent.h"

#include <vector>

class VisTriggerBaseComponent_cl : public IVObjectComponent
{
    V_DECLARE_TYPE(VisTriggerBaseComponent_cl)
    V_DECLARE_VARTABLE

public:
    // Links a source to a target (either may be this); false for null, itself, two sources or two
    // targets, or components already linked.
    virtual bool OnLink(VisTriggerBaseComponent_cl* pOther);
    // Undoes the link; false when there was none.
    bool OnUnlink(VisTriggerBaseComponent_cl* pOther);
    // OnLink for another trigger component; false for any other component.
    bool LinkTo(IVObjectComponent* pOther) override;
    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    VisTriggerBaseComponent_cl* GetLink(int iIndex) const;
    bool IsLinkedTo(const VisTriggerBaseComponent_cl* pOther) const;

    bool SetComponentIDText(const char* szID);

protected:
    explicit VisTriggerBaseComponent_cl(const char* szComponentID) : IVObjectComponent(szComponentID) {}
    ~VisTriggerBaseComponent_cl() override;

    virtual bool IsSource() const = 0;

private:
    std::vector<VisTriggerBaseComponent_cl*> m_links; // not owned; each side removes itself
};
