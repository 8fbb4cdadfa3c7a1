// A GUI context: a set of dialogs that take the mouse and keyboard while the context is active.
#pragma once

#include "engine/base/VRefCounter.h"

class VGUIManager;

class IVGUIContext : public VRefCounter
{
public:
    explicit IVGUIContext(VGUIManager* pManager) : m_pManager(pManager) {}

    virtual void SetActivate(bool bStatus) { m_bActive = bStatus; }
    // Called once per rendered frame for every context the GUI manager lists.
    virtual void OnPaint(float fTimeDiff) { (void)fTimeDiff; }
    bool IsActive() const { return m_bActive; }
    VGUIManager* GetManager() const { return m_pManager; }

private:
    VGUIManager* m_pManager;
    bool m_bActive = false;
};
