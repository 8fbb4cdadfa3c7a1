/*
 * Switches the main camera's clip planes and the fog range between the city's view and the
 * component's own. Update works in one of two modes: a trigger box applies its view on each update
 * with the camera inside, while distance mode applies or restores only on a change of side. All
 * components share one static copy of the city's view, captured by the first Update and kept until
 * ForgetCityView.
 */
#include "game/gameplay/FarClipComponent.h"

#include "engine/core/VisObject3D_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine/effects/VFogSettings.h"

#include <cmath>

V_IMPLEMENT_TYPE(FarClipComponent, IVObjectComponent)

V_BEGIN_VARTABLE(FarClipComponent)
V_VARIABLE(m_fFarClipDistance, "32000.0", "FarClip-distance")
V_VARIABLE(m_fNearClipDistance, "5.0", "NearClip-distance")
V_VARIABLE(m_fFogDistance, "32000.0", "Fog-distance")
V_VARIABLE(m_bActivateByTrigger, "TRUE", "A Trigger is the activator for far clip settings.")
V_VARIABLE(m_fActivationDistance, "0.0",
           "Far clip settings by distance. The Trigger activation must be set to False.")
V_END_VARTABLE(FarClipComponent)

bool FarClipComponent::s_bCityViewCaptured = false;
FarClipComponent::ViewSettings FarClipComponent::s_CityView{};

FarClipComponent::FarClipComponent() = default;
FarClipComponent::~FarClipComponent() = default;

void FarClipComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_fFarClipDistance);
    ar.Exchange(m_fNearClipDistance);
    ar.Exchange(m_fFogDistance);
    ExchangeBoolAsInt(ar, m_bActivateByTrigger);
    ar.Exchange(m_fActivationDistance);
}

FarClipComponent::ViewSettings FarClipComponent::Current()
{
    const VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    // The values fill the struct by position: near clip, far clip, fog distance.
    return {context.GetNearClip(), context.GetFarClip(), VFogSettings::Instance().GetFogRange()};
}

void FarClipComponent::Set(const ViewSettings& view)
{
    VisRenderContext_cl::GetMainRenderContext().SetClipPlanes(view.fNearClip, view.fFarClip);
    VFogSettings::Instance().SetFogRange(view.fFogDistance);
}

// Taken once: a far clip first updated while another one's view is set must not take that
// view for the city's.
const FarClipComponent::ViewSettings& FarClipComponent::CityView()
{
    if (!s_bCityViewCaptured) {
        s_CityView = Current();
        s_bCityViewCaptured = true;
    }
    return s_CityView;
}

void FarClipComponent::ForgetCityView()
{
    // Clearing the flag is enough: the next CityView call overwrites the old values before
    // returning them.
    s_bCityViewCaptured = false;
}

void FarClipComponent::Update()
{
    // Fetched before the mode is chosen, although trigger mode does not use it, so that the
    // capture comes ahead of any Set below.
    const ViewSettings& city = CityView();
    const ViewSettings mine{m_fNearClipDistance, m_fFarClipDistance, m_fFogDistance};
    if (m_bActivateByTrigger) {
        // Leaving the box keeps the view; the next box the player enters sets its own.
        auto* pBox = dynamic_cast<TriggerBoxEntity_cl*>(GetOwner());
        // An owner that is not a trigger box fails the cast, and trigger mode then does nothing.
        // If boxes overlap, the one updated last decides the view.
        if (pBox && pBox->IsMainCameraInside()) {
            Set(mine);
            m_iState = STATE_APPLIED;
        }
        return;
    }
    // Distance mode relies on an attached owner that is a 3D object.
    const float* p = static_cast<VisObject3D_cl*>(GetOwner())->GetPosition();
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const float d = std::hypot(p[0] - camera[0], p[1] - camera[1], p[2] - camera[2]);
    // With an activation distance of 2000, the view is applied once at 1900 and the city's
    // restored once at 2100; exactly 2000 changes nothing. The state starts as neither, so a first
    // update from far away also sets the city's view. At the default distance of 0 the first
    // branch cannot be taken.
    if (d < m_fActivationDistance && m_iState != STATE_APPLIED) {
        Set(mine);
        m_iState = STATE_APPLIED;
    } else if (d > m_fActivationDistance && m_iState != STATE_RESTORED) {
        Set(city);
        m_iState = STATE_RESTORED;
    }
}
