/*
 * Draws a small dashboard screen on a pixel canvas and puts the result on a surface of the
 * vehicle's model. Init looks up the surface, the pictures and the lamp. Update first takes in the
 * engine's state and the page switch, then repaints if the page changed or the interval has
 * passed. ChooseMode relies on the engine state and lamp that FollowEngine has just brought up to
 * date, so that order must stay. Paint stacks full-size pictures and hands them over as a new
 * texture.
 */
#include "game/vehicles/components/VehicleDriverDisplayComponent.h"

#include "engine/base/VStringUtil.h"
#include "engine/base/VTimer.h"
#include "engine/core/VPixelCanvas.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "game/core/input/InputActions.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/Variable.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"
#include "game/vehicles/road/VehicleEntity.h"

#include <algorithm>
#include <cmath>

namespace {

using Data = VehicleDriverDisplayData;

constexpr VColorRef BLACK(0, 0, 0, 255);

// The door nodes the display knows, each with its picture.
constexpr struct
{
    const char* szNode;
    Data::Texture eTexture;
} DOORS[] = {
    {"frontDoor", Data::DOOR_FRONT},
    {"middleDoor", Data::DOOR_MID},
    {"backDoor", Data::DOOR_BACK},
};

} // namespace

// m_data is a reference: it binds to the caller's record, which must then outlive this component,
// or to m_defaults when pData is null.
VehicleDriverDisplayComponent::VehicleDriverDisplayComponent(VehicleBase* pOwner,
                                                             const VehicleDriverDisplayData* pData)
    : VehicleComponent(VehicleComponentData::TAG_DRIVER_DISPLAY, pOwner), m_data(pData ? *pData : m_defaults)
{
}

VehicleDriverDisplayComponent::~VehicleDriverDisplayComponent() = default;

// Whatever is not found is done without: with no surface nothing is painted, with no lamp the
// display comes on as soon as the engine runs, and a picture without a file name is left out.
void VehicleDriverDisplayComponent::Init()
{
    VisObject3D_cl* pNode = m_pOwner ? m_pOwner->FindNode(m_data.entity.c_str()) : nullptr;
    const auto* pEntity = dynamic_cast<const VisBaseEntity_cl*>(pNode);
    const VisModel_cl* pModel = pEntity ? pEntity->GetMesh() : nullptr;
    const int iSurface = pModel ? pModel->FindSurface(m_data.surface.c_str()) : -1;
    // The index comes from the model but is used on the entity's own list, so it is checked
    // against that list's size.
    if (iSurface >= 0 && size_t(iSurface) < pEntity->GetSurfaces().size())
        m_spSurface = pEntity->GetSurfaces()[size_t(iSurface)];
    // The position in TEXTURES becomes the index in m_textures, which Cover looks up by
    // enumerator; the two orders must agree.
    for (int i = 0; i < Data::TEXTURE_COUNT; ++i) {
        const std::string& sFile = m_data.*Data::TEXTURES[i].field;
        if (!sFile.empty())
            m_textures[size_t(i)] = VTextureManager::Instance().Load2DTextureFromFile(sFile.c_str());
    }
    // The first direct child that has the lamp's key and is a light source wins.
    for (VisObject3D_cl* pChild : pNode ? pNode->GetChildren() : std::vector<VisObject3D_cl*>())
        if (auto* pLight = dynamic_cast<VisLightSource_cl*>(pChild);
            pLight && !m_spLamp && std::string_view(pChild->GetObjectKey()) == LAMP_NODE)
            m_spLamp = pLight;
    if (m_spLamp)
        m_spLamp->SetEnabled(false);
}

void VehicleDriverDisplayComponent::Update()
{
    FollowEngine();
    // Asked before the time test, so that a key press between two repaints is not lost but
    // repaints at once.
    const bool bSwitched = SwitchPage();
    const double fNow = VTimer::Instance().GetTime();
    if (!bSwitched && fNow <= m_fLastDraw + REPAINT_INTERVAL)
        return;
    m_fLastDraw = fNow;
    Paint(ChooseMode(fNow));
}

// The lamp goes on or off LAMP_DELAY after the engine starts or stops.
void VehicleDriverDisplayComponent::FollowEngine()
{
    const bool bRunning = m_pOwner && (m_pOwner->m_iControlFlags & VehicleBase::CONTROL_ENGINE_RUNNING) != 0;
    if (bRunning != m_bOn) {
        m_bOn = bRunning;
        // Another change during the delay starts it again: an engine that stops and restarts
        // within 1.5 s leaves the lamp lit throughout.
        m_fLampTimer = LAMP_DELAY;
    }
    if (!m_spLamp)
        return;
    // The frame that brings the timer to zero does not touch the lamp; the next one does.
    if (m_fLampTimer != 0.0f)
        m_fLampTimer = std::max(m_fLampTimer - GetFrameTime(), 0.0f);
    else
        m_spLamp->SetEnabled(m_bOn);
}

bool VehicleDriverDisplayComponent::SwitchPage()
{
    if (!IsActionPressed(InputManager::GROUP_CAR, CAR_DRIVER_DISPLAY) &&
        GetPickedCockpitAction() != VehicleControlEntity::DISPLAY_SWITCH)
        return false;
    // Goes round the pages 1, 2, 3: page 1 gives 1 % 3 + 1 = 2, and page 3 gives 3 % 3 + 1 = 1.
    // The page also moves on while the display is off.
    m_iPage = m_iPage % PAGE_FUEL + 1;
    return true;
}

int VehicleDriverDisplayComponent::ChooseMode(double fNow) const
{
    // After a start the display waits for the lamp; after a stop it counts as off at once, though
    // the lamp still burns for the delay.
    if (!m_bOn || (m_spLamp && !m_spLamp->IsEnabled()))
        return MODE_OFF;
    const bool bOddSecond = int64_t(fNow) % 2 != 0;
    // A vehicle without a fuel variable has no tank to run low.
    const Variable* pFuel = GetFuelVariable();
    // Fuel is tested first, so low fuel hides a low pressure. With 8 percent left and the vehicle
    // page chosen, second 12 shows the vehicle and second 13 the fuel.
    if (pFuel && pFuel->GetFloat() < LOW_FUEL)
        return bOddSecond ? PAGE_FUEL : m_iPage;
    if (GetPressure() < m_data.minPressure)
        return bOddSecond ? PAGE_PRESSURE : m_iPage;
    return m_iPage;
}

void VehicleDriverDisplayComponent::Paint(int iMode)
{
    // Noted before the surface test, so GetShownMode is right even for a vehicle without a display
    // surface.
    m_iShownMode = iMode;
    if (!m_spSurface)
        return;
    VPixelCanvas canvas(WIDTH, HEIGHT);
    canvas.Clear(BLACK);
    // With MODE_OFF none of the pages below applies, and the screen shows the background alone, or
    // black if that picture is missing.
    Cover(canvas, Data::BACKGROUND);
    if (iMode == PAGE_VEHICLE)
        PaintVehicle(canvas);
    if (iMode == PAGE_PRESSURE) {
        Cover(canvas, Data::PRESSURE);
        PaintBar(canvas, GetPressureVariable(), PIXELS_PER_BAR);
    }
    if (iMode == PAGE_FUEL) {
        Cover(canvas, Data::FUEL);
        PaintBar(canvas, GetFuelVariable(), PIXELS_PER_FUEL_PERCENT);
    }
    // The member keeps the new texture referenced and lets go of the one from the last repaint.
    m_spPicture = canvas.CreateTexture("matrixdisplay");
    m_spSurface->SetBaseTexture(m_spPicture.GetPtr());
}

// Uses m_pOwner without a test: this page is chosen only while m_bOn is set, and FollowEngine sets
// that only with an owner.
void VehicleDriverDisplayComponent::PaintVehicle(VPixelCanvas& canvas) const
{
    Cover(canvas, Data::CHASSIS);
    for (const std::unique_ptr<VehicleComponent>& pComponent : m_pOwner->m_Components) {
        if (const auto* pDoor = dynamic_cast<const VehicleDoorComponent*>(pComponent.get())) {
            // A door on its way counts as open too, so its picture stays until the door is fully
            // closed.
            if (pDoor->m_iState == VehicleDoorComponent::STATE_CLOSED || !pDoor->m_pData)
                continue;
            for (const auto& door : DOORS)
                if (VStringUtil::EqualsNoCase(pDoor->m_pData->name, door.szNode))
                    Cover(canvas, door.eTexture);
        } else if (const auto* pKneeling = dynamic_cast<const VehicleKneelingComponent*>(pComponent.get())) {
            if (pKneeling->GetDirection() != VehicleTravelComponent::DIRECTION_UP)
                Cover(canvas, Data::KNEELING);
        }
    }
    if (m_pOwner->m_iControlFlags &
        (VehicleBase::CONTROL_PARKING_BRAKE | VehicleBase::CONTROL_BUS_STOP_BRAKE))
        Cover(canvas, Data::WHEEL);
}

// Without its variable the bar is empty; a value beyond the scale fills it and no more.
void VehicleDriverDisplayComponent::PaintBar(VPixelCanvas& canvas, const Variable* pValue,
                                             float fPixelsPerUnit)
{
    // A pressure of 8 gives 8 * 11.5 = 92 pixels, from x = 17 to 109; 100 percent of fuel gives
    // exactly the full 125. Negative values are drawn as empty.
    const float fLength = pValue ? std::clamp(pValue->GetFloat() * fPixelsPerUnit, 0.0f, BAR_LENGTH) : 0.0f;
    canvas.DrawSolidQuad(BAR_LEFT, BAR_TOP, BAR_LEFT + fLength, BAR_BOTTOM, BLACK, VSimpleRenderState_t());
}

// Every picture covers the whole display; its own alpha lets the ones below show.
void VehicleDriverDisplayComponent::Cover(VPixelCanvas& canvas, Texture eTexture) const
{
    VTextureObject* pTexture = m_textures[size_t(eTexture)].GetPtr();
    if (!pTexture || !pTexture->IsLoaded())
        return;
    VSimpleRenderState_t state;
    // The background is drawn opaque because it is the bottom layer; blending is for the pictures
    // above it.
    state.m_eTransparency =
        eTexture == Data::BACKGROUND ? VIS_TransparencyType::None : VIS_TransparencyType::Alpha;
    canvas.DrawTexturedQuad(0, 0, float(WIDTH), float(HEIGHT), pTexture, 0, 0, 1, 1, VColorRef(), state);
}

// Null for a vehicle that is no VehicleEntity; ChooseMode then skips the fuel warning and PaintBar
// draws an empty bar.
const Variable* VehicleDriverDisplayComponent::GetFuelVariable() const
{
    const auto* pVehicle = dynamic_cast<const VehicleEntity*>(m_pOwner);
    return pVehicle ? pVehicle->m_pFuelVar : nullptr;
}

const Variable* VehicleDriverDisplayComponent::GetPressureVariable() const
{
    const auto* pVehicle = dynamic_cast<const VehicleEntity*>(m_pOwner);
    return pVehicle ? pVehicle->m_pPressureVar : nullptr;
}
