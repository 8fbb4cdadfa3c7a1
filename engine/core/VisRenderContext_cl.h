// A render context: where and how a camera's view is drawn. The main context is the screen; its
// camera position and rotation are also the default streaming reference.
#pragma once

#include "engine/core/VisMatrix3x3.h"

class VisRenderContext_cl
{
public:
    static VisRenderContext_cl& GetMainRenderContext();

    // A vertical field of view of 0 is derived from the horizontal one and the aspect ratio.
    void SetFOV(float fHorizontal, float fVertical = 0.0f);
    float GetFOVX() const { return m_fFovX; }
    float GetFOVY() const { return m_fFovY; }
    void SetClipPlanes(float fNear, float fFar);
    float GetNearClip() const { return m_fNear; }
    float GetFarClip() const { return m_fFar; }

    void SetCameraPosition(float x, float y, float z);
    void SetCameraPosition(const float position[3])
    {
        SetCameraPosition(position[0], position[1], position[2]);
    }
    const float* GetCameraPosition() const { return m_vCameraPosition; }
    void GetCameraPosition(float position[3]) const;
    // Columns forward, side, up, as scene objects hold them.
    void SetCameraRotation(const VisMatrix3x3& rotation) { m_mCameraRotation = rotation; }
    const VisMatrix3x3& GetCameraRotation() const { return m_mCameraRotation; }

private:
    float m_fFovX = 90.0f;
    float m_fFovY = 0.0f;
    float m_fNear = 5.0f;
    float m_fFar = 32000.0f;
    float m_vCameraPosition[3] = {0, 0, 0};
    VisMatrix3x3 m_mCameraRotation;
};
