// A volumetric light cone (headlight beams, street-lamp shafts): length, start size, opening,
// colour and density. Its shape is rebuilt from those when they change; headless the shape is
// the cone's end size, which a renderer would mesh.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/core/VisSceneElement_cl.h"

class VolumetricCone_cl : public VisSceneElement_cl
{
    V_DECLARE_TYPE(VolumetricCone_cl)

public:
    VolumetricCone_cl() = default;

    // The active flag and the visibility object that lets the cone be found for drawing.
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }
    bool IsVisibilityObjectActive() const { return m_bVisibilityObjectActive; }

    // Degrees across the cone in its two directions.
    void SetConeAngles(float fAngleX, float fAngleY);
    float GetConeAngleX() const { return m_fConeAngleX; }
    float GetConeAngleY() const { return m_fConeAngleY; }
    // How much wider the cone gets per unit of length: 2 tan(half the angle).
    void SetOpeningFactor(float fFactor) { m_fOpeningFactor = fFactor; }
    float GetOpeningFactor() const { return m_fOpeningFactor; }
    void SetLength(float fLength) { m_fLength = fLength; }
    float GetLength() const { return m_fLength; }
    void SetStartSize(float fSize) { m_fStartSize = fSize; }
    float GetStartSize() const { return m_fStartSize; }
    void SetStartDistance(float fDistance, bool bRebuild);
    float GetStartDistance() const { return m_fStartDistance; }
    void SetColor(VColorRef color) { m_Color = color; }
    VColorRef GetColor() const { return m_Color; }
    void SetDensity(float fDensity) { m_fDensity = fDensity; }
    float GetDensity() const { return m_fDensity; }
    // A factor on the beam's brightness, for a renderer to apply.
    void SetIntensity(float fIntensity) { m_fIntensity = fIntensity; }
    float GetIntensity() const { return m_fIntensity; }

    void RebuildShape();
    int GetRebuildCount() const { return m_iRebuildCount; }
    // The width at the far end, from the last rebuild.
    float GetEndSize() const { return m_fEndSize; }

protected:
    ~VolumetricCone_cl() override = default;

private:
    bool m_bActive = false;
    bool m_bVisibilityObjectActive = false;
    float m_fConeAngleX = 0.0f;
    float m_fConeAngleY = 0.0f;
    float m_fOpeningFactor = 0.0f;
    float m_fLength = 0.0f;
    float m_fStartSize = 0.0f;
    float m_fStartDistance = 0.0f;
    VColorRef m_Color;
    float m_fDensity = 1.0f;
    float m_fIntensity = 1.0f;
    float m_fEndSize = 0.0f;
    int m_iRebuildCount = 0;
};
