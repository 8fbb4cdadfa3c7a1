// A render context: where and how a camera's view is drawn. The main context is the screen.
#pragma once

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

private:
    float m_fFovX = 90.0f;
    float m_fFovY = 0.0f;
    float m_fNear = 5.0f;
    float m_fFar = 32000.0f;
};
