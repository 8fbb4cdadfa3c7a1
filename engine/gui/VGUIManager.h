// The engine's GUI manager: set up once for the program, it holds the loaded dialog resources
// that every GUI context draws from.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/base/VRefCounter.h"
#include "engine/core/VSimpleRenderState.h"
#include "engine/gui/VFontManager.h"
#include "engine/gui/VGUIResources.h"
#include "engine/gui/VScreenLines.h"

#include <string>
#include <vector>

class IVGUIContext;
class VDialog;

class VGUIManager : public IVisCallbackHandler_cl
{
public:
    static VGUIManager& GlobalManager();

    void OneTimeInit();
    void OneTimeDeInit();
    bool IsInitialized() const { return m_bInitialized; }

    // Loads a resource file (MenuSystem.xml: fonts, cursor, control looks; docs/formats.md)
    // relative to the data directories. A file already loaded is not read again until
    // CleanupResources. False, with one warning naming the file, when it is missing or bad.
    bool LoadResourceFile(const char* szFile);
    // Forgets the loaded resource files, and drops the fonts nobody holds any more.
    void CleanupResources();
    const VGUIResources& GetResources() const { return m_resources; }

    // A dialog from a layout file (docs/formats.md), of the class the file names, with its
    // controls, initialised (OnInitDialog) for the context; reference count 0 until shown or
    // held. Null and one warning naming the file when the file, the class or a control is bad.
    // iFlags are added to the dialog's flag word.
    VDialog* CreateDialogInstance(const char* szFile, IVGUIContext* pContext, VDialog* pParent = nullptr,
                                  int iFlags = 0);

    // The identifier of a control or dialog name: ignoring case, never 0 for a name, the same
    // for the program's whole run. Null or empty names are 0.
    static int GetID(const char* szName);

    // A font from a ".fnt" file, shared by name ignoring case; never null (see VFontManager).
    VisFont_cl* LoadFont(const char* szFile, bool* pbLoaded = nullptr)
    {
        return m_fonts.LoadFont(szFile, pbLoaded);
    }
    // The font of the engine's own texts, the screen lines among them.
    VisFont_cl* GetDefaultFont() { return m_fonts.GetDefaultFont(); }
    static VSimpleRenderState_t DefaultGUIRenderState(VIS_TransparencyType eTransparency);

    // The listed contexts tick (the active ones) and paint every frame; the list holds a
    // reference to each.
    void AddContext(IVGUIContext* pContext);
    void RemoveContext(IVGUIContext* pContext);
    bool HasContext(const IVGUIContext* pContext) const;
    void TickContexts(float fTimeDiff);
    // Hands an engine event (the render stages) on to every listed context's handler, which
    // paints when the stage is its own.
    void ForwardToContexts(IVisCallbackDataObject_cl* pData);
    // The screen lines over everything else of the frame.
    void PaintScreenLines(float fTimeDiff);
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    const std::vector<std::string>& GetLoadedResources() const { return m_resourceFiles; }

private:
    bool m_bInitialized = false;
    std::vector<std::string> m_resourceFiles;
    VGUIResources m_resources;
    std::vector<VSmartPtr<IVGUIContext>> m_contexts;
    VFontManager m_fonts;
    VScreenLines m_screenLines;
};
