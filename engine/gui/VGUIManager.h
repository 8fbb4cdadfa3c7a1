// The engine's GUI manager: set up once for the program, it holds the loaded dialog resources
// that every GUI context draws from.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/base/VRefCounter.h"

#include <string>
#include <vector>

class IVGUIContext;

class VGUIManager : public IVisCallbackHandler_cl
{
public:
    static VGUIManager& GlobalManager();

    void OneTimeInit();
    void OneTimeDeInit();
    bool IsInitialized() const { return m_bInitialized; }

    // Loads a resource file (menu system, dialogs) relative to the data directories.
    bool LoadResourceFile(const char* szFile);
    void CleanupResources();

    // The listed contexts paint every frame; the list holds a reference to each.
    void AddContext(IVGUIContext* pContext);
    void RemoveContext(IVGUIContext* pContext);
    bool HasContext(const IVGUIContext* pContext) const;
    void PaintContexts(float fTimeDiff);
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    const std::vector<std::string>& GetLoadedResources() const { return m_resources; }

private:
    bool m_bInitialized = false;
    std::vector<std::string> m_resources;
    std::vector<VSmartPtr<IVGUIContext>> m_contexts;
};
