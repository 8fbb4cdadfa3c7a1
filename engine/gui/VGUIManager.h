// The engine's GUI manager: set up once for the program, it holds the loaded dialog resources
// that every GUI context draws from.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/base/VRefCounter.h"
#include "engine/core/VSimpleRenderState.h"
#include "engine/gui/VFontManager.h"
#include "engine/gui/VScreenLines.h"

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
    // Also drops the fonts nobody holds any more.
    void CleanupResources();

    // A font from a ".fnt" file, shared by name ignoring case; never null (see VFontManager).
    VisFont_cl* LoadFont(const char* szFile, bool* pbLoaded = nullptr)
    {
        return m_fonts.LoadFont(szFile, pbLoaded);
    }
    // The font of the engine's own texts, the screen lines among them.
    VisFont_cl* GetDefaultFont() { return m_fonts.GetDefaultFont(); }
    static VSimpleRenderState_t DefaultGUIRenderState(VIS_TransparencyType eTransparency);

    // The listed contexts paint every frame; the list holds a reference to each.
    void AddContext(IVGUIContext* pContext);
    void RemoveContext(IVGUIContext* pContext);
    bool HasContext(const IVGUIContext* pContext) const;
    void PaintContexts(float fTimeDiff);
    // The screen lines over everything else of the frame.
    void PaintScreenLines(float fTimeDiff);
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    const std::vector<std::string>& GetLoadedResources() const { return m_resources; }

private:
    bool m_bInitialized = false;
    std::vector<std::string> m_resources;
    std::vector<VSmartPtr<IVGUIContext>> m_contexts;
    VFontManager m_fonts;
    VScreenLines m_screenLines;
};
