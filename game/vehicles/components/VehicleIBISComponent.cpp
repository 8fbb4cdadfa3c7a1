/*
 * Runs an on-board device whose dialog is shown on a surface of its model. Init finds the surface,
 * camera node and lamp and builds the screen. From then on Update either counts the boot timer
 * down or resets the device, depending on the vehicle's power, and afterwards looks for an
 * accident to announce. The boot timer holds the whole power state: full means off, zero means
 * booted, anything between means booting. The dialog may be missing, so the methods test for it
 * before use.
 */
#include "game/vehicles/components/VehicleIBISComponent.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/EventManager.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/AccidentActivatorComponent.h"
#include "game/gameplay/ComponentManager.h"
#include "game/ui/IBISDialog.h"
#include "game/ui/MonitorGUIContext.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* WORLD_CONFIG = "Config\\World.xml";

float ReadAccidentDistance()
{
    TiXmlDocument world;
    return StringTable::GetFloat(StringTable::Load(WORLD_CONFIG, world),
                                 VehicleIBISComponent::ACCIDENT_DISTANCE_KEY);
}

// The surface of the node's model with that name, or null.
VisSurface_cl* FindSurface(const VisObject3D_cl* pNode, const std::string& name)
{
    const auto* pEntity = dynamic_cast<const VisBaseEntity_cl*>(pNode);
    // An empty name counts as no surface and is not searched for.
    const VisModel_cl* pModel = pEntity && !name.empty() ? pEntity->GetMesh() : nullptr;
    const int iSurface = pModel ? pModel->FindSurface(name.c_str()) : -1;
    // The conditional yields a temporary list, which the reference keeps alive until the function
    // returns.
    const auto& surfaces = pEntity ? pEntity->GetSurfaces() : std::vector<VSmartPtr<VisSurface_cl>>();
    return iSurface >= 0 && size_t(iSurface) < surfaces.size() ? surfaces[size_t(iSurface)].GetPtr()
                                                               : nullptr;
}

// Looks at direct children only, and passes over a node with the right key that is not a light
// source.
VisLightSource_cl* FindLamp(const VisObject3D_cl* pNode)
{
    if (!pNode)
        return nullptr;
    for (VisObject3D_cl* pChild : pNode->GetChildren())
        if (std::string_view(pChild->GetObjectKey()) == VehicleIBISComponent::LAMP_NODE)
            if (auto* pLamp = dynamic_cast<VisLightSource_cl*>(pChild))
                return pLamp;
    return nullptr;
}

} // namespace

// As m_data is a reference, a record passed in must outlive the component; with a null pData it
// refers to m_defaults.
VehicleIBISComponent::VehicleIBISComponent(VehicleBase* pOwner, const VehicleIBISData* pData)
    : VehicleComponent(VehicleComponentData::TAG_IBIS, pOwner), m_data(pData ? *pData : m_defaults)
{
}

VehicleIBISComponent::~VehicleIBISComponent()
{
    if (!m_spScreen)
        return;
    // The screen is deactivated first, then the dialog and the screen are let go, so that this
    // component no longer holds them when the manager cleans up.
    m_spScreen->SetActivate(false);
    m_spDialog = nullptr;
    m_spScreen = nullptr;
    VGUIManager::GlobalManager().CleanupResources();
}

void VehicleIBISComponent::Init()
{
    m_fAccidentDistance = ReadAccidentDistance();
    VisObject3D_cl* pNode =
        m_pOwner && !m_data.name.empty() ? m_pOwner->FindNode(m_data.name.c_str()) : nullptr;
    // A surface implies a node and so an owner, which is why m_pOwner is used untested inside.
    // Without a surface there is no screen, but the lamp is still looked up.
    if (VisSurface_cl* pSurface = FindSurface(pNode, m_data.surface)) {
        m_pCameraNode = m_data.camera.empty() ? nullptr : m_pOwner->FindNode(m_data.camera.c_str());
        SetUpScreen(pSurface, pNode);
    }
    m_spLamp = FindLamp(pNode);
    SwitchLamp(false);
}

void VehicleIBISComponent::SetUpScreen(VisSurface_cl* pSurface, VisObject3D_cl* pDeviceNode)
{
    VGUIManager& gui = VGUIManager::GlobalManager();
    // The resource file of the current language is loaded before the dialog is created by name.
    gui.LoadResourceFile(
        ("GUI\\Dialogs\\" + GameManager::Instance().m_szLanguage + "\\MenuSystem.xml").c_str());
    m_spScreen = new MonitorGUIContext(pSurface);
    m_spScreen->SetOwner(dynamic_cast<VisBaseEntity_cl*>(pDeviceNode));
    m_spScreen->SetMouseControl(true);
    m_spScreen->SetCursor(VTextureManager::Instance().Load2DTextureFromFile(CURSOR_TEXTURE));
    m_spScreen->SetCursorPos(MonitorGUIContext::TEXTURE_WIDTH * 0.5f,
                             MonitorGUIContext::TEXTURE_HEIGHT * 0.5f);
    m_spScreen->SetActivate(true);
    if (VDialog* pDialog = gui.CreateDialogInstance(m_data.dialog.c_str(), m_spScreen.GetPtr()))
        m_spScreen->ShowDialog(pDialog);
    // The dialog is taken back from the screen's focus, so a dialog that was not created and one
    // of another class both end in the warning below.
    auto* pIBIS = dynamic_cast<IBISDialog*>(m_spScreen->GetFocus());
    if (!pIBIS) {
        // The screen stays dark; the device still boots and lights its lamp.
        VMessageLog::Warning("VehicleIBISComponent - '%s' is no IBIS screen", m_data.dialog.c_str());
        return;
    }
    pIBIS->m_pIBISComponent = this;
    // The cast relies on the tag belonging to that class alone. The result is null for a vehicle
    // without a fare box.
    pIBIS->m_pFareBoxComponent = static_cast<VehicleFareBoxComponent*>(
        m_pOwner ? m_pOwner->FindComponent(VehicleComponentData::TAG_FARE_BOX) : nullptr);
    m_spDialog = pIBIS;
}

bool VehicleIBISComponent::IsRouteInService() const
{
    return m_spDialog && m_spDialog->IsRouteInService();
}

void VehicleIBISComponent::Update()
{
    if (m_pOwner && (m_pOwner->m_iControlFlags & VehicleBase::CONTROL_POWER) != 0)
        Boot();
    else
        SwitchOff();
    AnnounceAccident();
}

// Counts from 3 s to 0. With frames of 0.5 s the timer reads 2.5, 2.0, 1.5, and the lamp lights at
// 1.5, as 2.0 is not yet below the limit. The frame that reaches zero turns the dialog on; later
// frames return at the top, so the start message is shown once per boot.
void VehicleIBISComponent::Boot()
{
    if (m_fBootTimer <= 0.0f)
        return;
    m_fBootTimer = std::max(m_fBootTimer - GetFrameTime(), 0.0f);
    if (m_fBootTimer < LAMP_SECONDS)
        SwitchLamp(true);
    if (m_fBootTimer > 0.0f || !m_spDialog)
        return;
    m_spDialog->SetEnabled(true);
    m_spDialog->ShowStartMessage();
}

void VehicleIBISComponent::SwitchOff()
{
    // The exact comparison works because the timer is set from this same constant. Power lost
    // halfway through a boot refills it, so the next boot takes the full time.
    if (m_fBootTimer == BOOT_SECONDS)
        return;
    SwitchLamp(false);
    if (m_spDialog)
        m_spDialog->SetEnabled(false);
    m_fBootTimer = BOOT_SECONDS;
}

void VehicleIBISComponent::SwitchLamp(bool bOn) const
{
    if (m_spLamp)
        m_spLamp->SetEnabled(bOn);
}

// An accident near the driver needs no announcement: he can see it.
void VehicleIBISComponent::AnnounceAccident() const
{
    if (!m_spDialog || !m_spDialog->IsDeviceOn() || !m_pOwner || !m_pOwner->m_bPlayerInside)
        return;
    EventManager& events = EventManager::Instance();
    // The flag sits in the shared EventManager, so an accident reported from one vehicle is not
    // announced again in another.
    if (events.m_iActiveAccidentID == EventManager::NO_ACCIDENT || events.m_bReported)
        return;
    const AccidentActivatorComponent* pActivator =
        ComponentManager::Instance().FindAccidentActivator(events.m_iActiveAccidentID);
    const auto* pPlace = pActivator ? dynamic_cast<const VisObject3D_cl*>(pActivator->GetOwner()) : nullptr;
    if (!pPlace)
        return;
    const glm::vec3 offset = CameraOf().position - PositionOf(*pPlace);
    // Height is left out: an offset of (30, 40, 10) counts as 50. A camera too near leaves the
    // accident unreported, so it is tested again next frame and announced once the driver is far
    // enough away.
    if (glm::length(glm::vec2(offset)) <= m_fAccidentDistance)
        return;
    m_spDialog->ShowStartMessage();
    events.m_bReported = true;
}
