// The engine's application: starts and stops the engine and runs one frame per Run call.
// Games derive from it and hook into the frame through the virtual scene operations.
#pragma once

#include "engine/base/VRefCounter.h"

class VisionApp_cl : public VRefCounter
{
public:
    explicit VisionApp_cl(const char* szName = "");

    virtual bool InitEngine();
    virtual void DeInitEngine();
    virtual bool IsInitialized() const { return m_bInitialized; }

    // One engine frame: early update, scene update, think functions, physics, update,
    // rendering, frame rendered. False when the platform asks the program to end.
    virtual bool Run();

    virtual void OnUpdateScene() {}
    virtual void OnRenderScene();
    virtual void OnFinishScene() {}
    // World-loading notifications: 1 begins, 2 progress (percent), 4 ends.
    virtual void OnLoadWorldStatus(int iStatus, float fProgress, const char* szText);

    bool IsQuitRequested() const;
    unsigned int m_iStartupFlags = 0;

    static void SetApplication(VisionApp_cl* pApp) { s_pApplication = pApp; }
    static VisionApp_cl* GetApplication() { return s_pApplication; }

    // Status codes of OnLoadWorldStatus.
    static constexpr int WORLD_LOAD_BEGIN = 1;
    static constexpr int WORLD_LOAD_PROGRESS = 2;
    static constexpr int WORLD_LOAD_END = 4;

private:
    static VisionApp_cl* s_pApplication;
    bool m_bInitialized = false;
};
