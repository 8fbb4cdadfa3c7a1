// An entity that renders a cube map of its surroundings from its position (for the reflections
// on vehicles and windows), under a key that materials look it up by, updated every so often.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"

#include <cstdint>
#include <string>

class CubeMapHandle_cl : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(CubeMapHandle_cl)

public:
    CubeMapHandle_cl();

    // The key ("<cubemap>") and the size of each face in pixels.
    void SetCubemapKey(const char* szKey, int iEdgeSize);
    const std::string& GetCubemapKey() const { return m_sCubemapKey; }
    int GetEdgeSize() const { return m_iEdgeSize; }
    // How many more times the map is drawn (-1: always) and the seconds between two draws.
    void SetUpdateCount(int iCount) { m_iUpdateCount = iCount; }
    int GetUpdateCount() const { return m_iUpdateCount; }
    void SetUpdateInterval(float fSeconds) { m_fUpdateInterval = fSeconds; }
    float GetUpdateInterval() const { return m_fUpdateInterval; }
    void SetContinuousUpdate(bool bContinuous) { m_bContinuousUpdate = bContinuous; }
    bool GetContinuousUpdate() const { return m_bContinuousUpdate; }
    void SetClipPlanes(float fNear, float fFar);
    float GetNearClipDistance() const { return m_fNearClip; }
    float GetFarClipPlane() const { return m_fFarClip; }
    void SetAutoGenMipMaps(bool bAuto) { m_bAutoGenMipMaps = bAuto; }
    bool GetAutoGenMipMaps() const { return m_bAutoGenMipMaps; }
    void SetBlurPasses(int iPasses) { m_iBlurPasses = iPasses; }
    int GetBlurPasses() const { return m_iBlurPasses; }
    void SetRenderFilterMask(uint32_t iMask) { m_iRenderFilterMask = iMask; }
    uint32_t GetRenderFilterMask() const { return m_iRenderFilterMask; }

private:
    std::string m_sCubemapKey;
    int m_iEdgeSize = 0;
    int m_iUpdateCount = 0;
    float m_fUpdateInterval = 0.0f;
    bool m_bContinuousUpdate = false;
    float m_fNearClip = 0.0f;
    float m_fFarClip = 0.0f;
    bool m_bAutoGenMipMaps = false;
    int m_iBlurPasses = 0;
    uint32_t m_iRenderFilterMask = VISIBLE_ALL;
};
