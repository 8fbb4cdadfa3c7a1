// Paints a normal map of rain droplets on a window's texture: droplets arrive at the rain's
// rate, random flat spots erase old ones, wipers sweep the glass, and once the rain stops the
// glass dries off slowly and is reset to the flat normal.
#pragma once

#include "engine/core/IVisRenderLoop_cl.h"
#include "engine/core/VColorRef.h"
#include "game/environment/VWiper.h"

#include <memory>
#include <vector>

class IVRender2DInterface;
class VTextureObject;

class VRainDropletsRenderLoop : public IVisRenderLoop_cl
{
    V_DECLARE_TYPE(VRainDropletsRenderLoop)

public:
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_RAINING = 1;
    static constexpr int STATE_DRYING = 2;
    static constexpr float DEFAULT_RATE = 1500.0f;

    VRainDropletsRenderLoop(int iWidth = 0, int iHeight = 0);

    void OnDoRenderLoop(void* pUserData) override;

    // The loop owns the wipers handed to it. The caller keeps a handle to switch its wiper: the
    // loop may go first (the window with it), and then the handle locks to nothing.
    VWiperHandle AddWiper(std::unique_ptr<VWiper> pWiper);
    int GetWiperCount() const { return static_cast<int>(m_Wipers.size()); }

    // A triangle without texture in one colour, blended as the droplets are.
    static void DrawFlatTriangle(IVRender2DInterface& render, const float* const corners[3], VColorRef color);

    int m_iWidth;
    int m_iHeight;
    VSmartPtr<VTextureObject> m_spDropletTexture;
    VSmartPtr<VTextureObject> m_spNoiseTexture;
    VColorRef m_DropletColor = VColorRef(255, 255, 255, 255);
    bool m_bClearRequested = true;
    float m_fArrivalAccumulator = 0.0f;
    float m_fArrivalRate = DEFAULT_RATE; // droplets per second
    float m_fDryingFade = 0.0f;
    int m_iState = STATE_IDLE;

protected:
    ~VRainDropletsRenderLoop() override;

private:
    int TakeArrivals(float fTimeDifference);
    void DrawDroplet(IVRender2DInterface& render) const;
    void DrawErasingSpot(IVRender2DInterface& render) const;
    void DryStep(IVRender2DInterface& render, float fTimeDifference);
    void RandomSpot(float& x, float& y, float& size) const;

    std::vector<std::shared_ptr<VWiper>> m_Wipers;
};
