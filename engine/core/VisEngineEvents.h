// The engine events the game listens to. Each is a VCallback; the frame raises the per-frame
// ones, the world loader the world and scene ones, the input back-end the key and button ones.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/core/VColorRef.h"

#include <vector>

class VisEngineEvents
{
public:
    // The render stage at which the GUI contexts paint over the scene.
    static constexpr unsigned int RENDER_STAGE_GUI = 0x00400000;
    // The stage a render loop raises so that the GUI contexts painting into its render context
    // draw into its target (a texture on a model surface).
    static constexpr unsigned int RENDER_STAGE_GUI_TARGET = 0x00800000;

    static VCallback OnWorldDeInit;         // the world unloads (also when the empty world loads)
    static VCallback OnUpdateSceneBegin;    // early per-frame update
    static VCallback OnUpdateSceneFinished; // per-frame update
    static VCallback OnAfterSceneLoaded;
    static VCallback OnEditorModeChanged;
    static VCallback OnEditorStateChanged;
    static VCallback OnRenderHook; // render stages, with a stage entry
    static VCallback OnFrameRendered;
    static VCallback OnWorldFlag;
    static VCallback OnSunColour;
    static VCallback OnZoneLoaded; // the zone resources' own event
    static VCallback OnKeyDown;
    static VCallback OnKeyUp;
    static VCallback OnMouseButtonDown;
    static VCallback OnMouseButtonUp;
    static VCallback OnEngineInit;
    static VCallback OnEngineDeInit;
    static VCallback OnBeforeSceneLoaded;
    static VCallback OnVideoChanged;
    static VCallback OnWorldInit;

    static std::vector<VCallback*> All();
    // True when the handler is still registered on any engine event.
    static bool IsRegisteredAnywhere(const IVisCallbackHandler_cl* pHandler);
};

// Data of the editor-mode event: the editor's new mode (3 = playing the game).
class VisEditorModeChangedData : public IVisCallbackDataObject_cl
{
public:
    VisEditorModeChangedData(VCallback* pSender, int iNewMode)
        : IVisCallbackDataObject_cl(pSender), m_iNewMode(iNewMode)
    {
    }
    int m_iNewMode;
};

// Data of the render-stage event: which stage is being drawn.
class VisRenderHookData : public IVisCallbackDataObject_cl
{
public:
    VisRenderHookData(VCallback* pSender, unsigned int iEntry)
        : IVisCallbackDataObject_cl(pSender), m_iEntry(iEntry)
    {
    }
    unsigned int m_iEntry;
};

// Data of the key and mouse-button events: the raw key code or button index.
class VisInputEventData : public IVisCallbackDataObject_cl
{
public:
    VisInputEventData(VCallback* pSender, int iCode) : IVisCallbackDataObject_cl(pSender), m_iCode(iCode) {}
    int m_iCode;
};

// Data of the sun-colour event: the colour the sun is about to light the scene with, which the
// handlers may change.
class VisSunColourData : public IVisCallbackDataObject_cl
{
public:
    VisSunColourData(VCallback* pSender, VColorRef color) : IVisCallbackDataObject_cl(pSender), m_Color(color)
    {
    }
    VColorRef m_Color;
};
