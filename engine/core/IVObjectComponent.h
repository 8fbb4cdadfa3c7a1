// A component: behaviour or data attached to an engine object (an entity, a light, the renderer
// node). Its owner holds a reference; the component hears every change of owner through
// SetOwner, so it can register itself with the game's managers and leave them again.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisTypedEngineObject_cl.h"

#include <string>

class IVObjectComponent : public VisTypedEngineObject_cl, public VRefCounter
{
    V_DECLARE_TYPE(IVObjectComponent)

public:
    explicit IVObjectComponent(const char* szComponentID = nullptr);

    VisTypedEngineObject_cl* GetOwner() const { return m_pOwner; }
    // Called with the new owner when the component is added and with null when it is removed.
    // Overrides call the base, which stores the owner.
    virtual void SetOwner(VisTypedEngineObject_cl* pOwner);
    // False, with the reason in sError, when the component cannot live on that object.
    virtual bool CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const;
    // Joins this component to another as a scene link names it; false when the two cannot be
    // linked (the base links nothing).
    virtual bool LinkTo(IVObjectComponent* pOther)
    {
        (void)pOther;
        return false;
    }
    // The component's id; component classes exchange their own fields after it.
    void Serialize(VArchive& ar) override;

    void SetComponentID(const char* szID) { m_sComponentID = szID ? szID : ""; }
    const char* GetComponentID() const { return m_sComponentID.c_str(); }

protected:
    ~IVObjectComponent() override;
    // Through this class, whose virtual destructor reaches the component's own.
    void DeleteThis() override { delete this; }

private:
    VisTypedEngineObject_cl* m_pOwner = nullptr;
    std::string m_sComponentID;
};
