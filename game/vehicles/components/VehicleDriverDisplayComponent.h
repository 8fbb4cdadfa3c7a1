// The driver display, the small screen on a road vehicle's dashboard: a symbolic view of the
// vehicle (open doors, kneeling, brakes), a pressure page and a fuel page, switched by a key or a
// cockpit button. While the fuel or the air runs low, its page takes over every other second. The
// display's lamp follows the engine after a delay, and the screen repaints about once a second.
#pragma once

#include "engine/base/VRefCounter.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleDriverDisplayData.h"

#include <array>

class VPixelCanvas;
class VTextureObject;
class VisLightSource_cl;
class VisSurface_cl;
class Variable;

class VehicleDriverDisplayComponent : public VehicleComponent
{
public:
    static constexpr int WIDTH = 188;
    static constexpr int HEIGHT = 148;
    static constexpr int MODE_OFF = 0;
    static constexpr int PAGE_VEHICLE = 1;
    static constexpr int PAGE_PRESSURE = 2;
    static constexpr int PAGE_FUEL = 3;
    static constexpr float LAMP_DELAY = 1.5f;       // seconds
    static constexpr double REPAINT_INTERVAL = 1.0; // seconds
    static constexpr float LOW_FUEL = 10.0f;        // percent of the tank
    static constexpr const char* LAMP_NODE = "light";
    // The bar of the pressure and fuel pages: its corner, height and full length in pixels, and
    // the pixels a bar of pressure or a percent of fuel adds.
    static constexpr float BAR_LEFT = 17.0f;
    static constexpr float BAR_TOP = 94.0f;
    static constexpr float BAR_BOTTOM = 105.0f;
    static constexpr float BAR_LENGTH = 125.0f;
    static constexpr float PIXELS_PER_BAR = 11.5f;
    static constexpr float PIXELS_PER_FUEL_PERCENT = 1.25f;

    // pData null: a record of the defaults.
    VehicleDriverDisplayComponent(VehicleBase* pOwner, const VehicleDriverDisplayData* pData);
    ~VehicleDriverDisplayComponent() override;

    void Init() override;
    void Update() override;
    void Reset() override {}

    int GetPage() const { return m_iPage; }
    // What the last repaint showed: MODE_OFF or a page.
    int GetShownMode() const { return m_iShownMode; }
    // Null until Init found the display's surface.
    VisSurface_cl* GetSurface() const { return m_spSurface.GetPtr(); }
    // Null until the first repaint.
    VTextureObject* GetPicture() const { return m_spPicture.GetPtr(); }
    VisLightSource_cl* GetLamp() const { return m_spLamp.GetPtr(); }

private:
    using Texture = VehicleDriverDisplayData::Texture;

    void FollowEngine();
    bool SwitchPage();
    int ChooseMode(double fNow) const;
    void Paint(int iMode);
    void PaintVehicle(VPixelCanvas& canvas) const;
    static void PaintBar(VPixelCanvas& canvas, const Variable* pValue, float fPixelsPerUnit);
    void Cover(VPixelCanvas& canvas, Texture eTexture) const;
    const Variable* GetFuelVariable() const;
    const Variable* GetPressureVariable() const;

    VehicleDriverDisplayData m_defaults;
    const VehicleDriverDisplayData& m_data;
    VSmartPtr<VisSurface_cl> m_spSurface;
    std::array<VSmartPtr<VTextureObject>, VehicleDriverDisplayData::TEXTURE_COUNT> m_textures;
    VSmartPtr<VisLightSource_cl> m_spLamp;
    VSmartPtr<VTextureObject> m_spPicture;
    bool m_bOn = false; // the engine ran at the last check
    float m_fLampTimer = 0.0f;
    double m_fLastDraw = 0.0;
    int m_iPage = PAGE_VEHICLE;
    int m_iShownMode = MODE_OFF;
};
