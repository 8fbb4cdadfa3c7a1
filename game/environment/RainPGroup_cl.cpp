/*
 * Simulates rain as a pool of reusable particle slots inside a cube centred on the camera.
 * SetIntensity decides how many slots may live and fills new ones; after that the per-frame
 * callback finds the ground and runs Update, which moves the cube, then moves, wraps, lands and
 * recycles each live drop. The active count limits which slots may spawn, while the highest index
 * bounds the slots that need visiting, and the two can differ while rain thins out. Rain-free
 * volumes are borrowed from the weather manager for the length of a frame.
 */
#include "game/environment/RainPGroup_cl.h"

#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisCollisionToolkit_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/SplatPGroup_cl.h"
#include "game/environment/WeatherManager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

constexpr float SPAWN_HEIGHT = 300.0f; // above the box, so new drops fall into view
constexpr int FEW_NEW_DROPS = 20;      // fewer than this appear at the top, more fill the box
constexpr float FALL_SPEED = 1200.0f;
constexpr float STRETCH_FACTOR = 0.05f;
constexpr uint8_t BASE_COLOUR[4] = {120, 120, 120, 30};
// Several volumes may stack; a drop that keeps landing inside them is given up after this.
constexpr int RESPAWN_TRIES = 4;

// How far below the camera the top of the nearest static mesh under it lies (its world box: the
// static world is ground and blocks), or fReach when none is within reach. A mesh around the
// camera is no ground under it.
float StaticGroundDistance(const float camera[3], float fReach)
{
    // Starting at fReach makes it the answer when no mesh qualifies, and a mesh exactly at that
    // distance does not count.
    float nearest = fReach;
    VisSceneElementManager::Instance().ForEachElementOfType<VisStaticMeshInstance_cl>(
        [&](const VisStaticMeshInstance_cl* pMesh) {
            const VisBoundingBox& box = pMesh->GetBoundingBox();
            const bool bUnder = box.IsValid() && camera[0] >= box.min[0] && camera[0] <= box.max[0] &&
                                camera[1] >= box.min[1] && camera[1] <= box.max[1];
            const float distance = camera[2] - box.max[2];
            if (bUnder && distance > 0.0f && distance < nearest)
                nearest = distance;
        });
    return nearest;
}

float Random()
{
    return VRandom::RandFloat();
}

float Signed()
{
    return 2.0f * Random() - 1.0f;
}

// The sum is clamped as an int before narrowing: 30 with a variation of -40 gives 0, where a
// direct cast of -10 would wrap to 246.
uint8_t Vary(uint8_t value, float fVariation)
{
    const int varied = value + static_cast<int>(fVariation * Signed());
    return static_cast<uint8_t>(std::clamp(varied, 0, 255));
}

// NaN, infinite and negative sizes all become 0, so the half-size is always a usable number.
float SafeSize(float fValue)
{
    return std::isfinite(fValue) ? std::max(fValue, 0.0f) : 0.0f;
}

} // namespace

// A box size of 1000 gives a half-size of 500, so the cube is 1000 wide. No drop exists yet;
// PlaceBox only centres the cube so that a later SetIntensity has somewhere to spawn.
RainPGroup_cl::RainPGroup_cl(int iCapacity, float fBoxSize, const float wind[3])
    : VisParticleGroup_cl(iCapacity), m_fHalfSize(PARTICLE_SCALE * SafeSize(fBoxSize)),
      m_pSplashes(std::make_unique<SplatPGroup_cl>(iCapacity))
{
    SetTexture(VTextureManager::Instance().Load2DTextureFromFile(TEXTURE));
    SetBlendMode(BlendMode::Alpha);
    SetStretched(true);
    VisEngineEvents::OnUpdateSceneFinished.RegisterCallback(this);
    SetUpTemplate(wind);
    PlaceBox();
}

// The event must not keep a handler that is about to be destroyed.
RainPGroup_cl::~RainPGroup_cl()
{
    VisEngineEvents::OnUpdateSceneFinished.DeregisterCallback(this);
}

void RainPGroup_cl::SetUpTemplate(const float wind[3])
{
    m_Template = RainParticle();
    m_Template.m_bValid = true;
    m_Template.m_vStretch[0] = STRETCH_FACTOR;
    const uint8_t look[4] = {155, 150, 145, 80};
    std::copy(look, look + 4, m_Template.m_Colour);
    m_Template.m_vVelocity[0] = wind ? wind[0] : 0.0f;
    m_Template.m_vVelocity[1] = wind ? wind[1] : 0.0f;
    // Base fall speed is -1200 * 0.5 = -600. Spawn starts from a copy of this template and adds
    // the variations set below.
    m_Template.m_vVelocity[2] = -FALL_SPEED * PARTICLE_SCALE;
    m_Template.m_fSize = 3.0f * PARTICLE_SCALE;
    m_fSizeVariation = PARTICLE_SCALE;
    m_fColourVariation = 20.0f;
    m_fAlphaVariation = 40.0f;
    m_fDrift = 40.0f * PARTICLE_SCALE;
    m_fVerticalVariation = 100.0f * PARTICLE_SCALE;
    SetWind(wind);
}

void RainPGroup_cl::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (!pData || pData->m_pSender != &VisEngineEvents::OnUpdateSceneFinished)
        return;
    const ExclusionList& exclusions = WeatherManager::Instance().m_RainExclusions;
    // The ground search visits every entity and static mesh, so it is skipped while there are no
    // drops to land.
    if (m_iHighestIndex >= 0)
        SetGroundHeight(FindGroundUnderCamera(exclusions));
    Update(VTimer::Instance().GetTimeDifference(), exclusions);
}

namespace {

// Whether the entity's model, however it is turned, can reach the vertical line through the
// point: most of a city's models stand far from the camera and are passed over here.
bool MayReachColumn(const VisBaseEntity_cl& entity, const float point[3])
{
    const VisModel_cl* pModel = entity.GetMesh();
    const VisBoundingBox* pBox = pModel ? &pModel->GetCollisionBoundingBox() : nullptr;
    if (!pBox || !pBox->IsValid())
        return false;
    const VisBoundingBox& box = *pBox;
    float fReach2 = 0.0f;
    // Sums the squares of the farthest corner's coordinates, giving a sphere around the model's
    // origin that holds it at any rotation. Far coordinates 3, 4 and 0 give 25; with a largest
    // scale of 2 the limit is 100, so the origin may be up to 10 away horizontally.
    for (int i = 0; i < 3; ++i) {
        const float fFar = std::max(std::abs(box.min[i]), std::abs(box.max[i]));
        fReach2 += fFar * fFar;
    }
    const float* scaling = entity.GetScaling();
    const float fScale = std::max({std::abs(scaling[0]), std::abs(scaling[1]), std::abs(scaling[2])});
    const float* position = entity.GetPosition();
    const float dx = position[0] - point[0], dy = position[1] - point[1];
    return dx * dx + dy * dy <= fReach2 * fScale * fScale;
}

} // namespace

// Traces models down one cube edge from the camera, then lets a static mesh win only if it is
// strictly nearer. With the camera at 500, a model 300 below and a mesh 120 below, the result is
// 380. bFound is kept apart from the distance because a model hit exactly at full reach is still
// ground.
float RainPGroup_cl::FindGroundUnderCamera(const ExclusionList& exclusions) const
{
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const float reach = 2.0f * m_fHalfSize;
    const float below[3] = {camera[0], camera[1], camera[2] - reach};
    const auto ownsVolume = [&exclusions](const VisBaseEntity_cl* pEntity) {
        return std::any_of(
            exclusions.begin(), exclusions.end(),
            [pEntity](const std::unique_ptr<RainExclusion>& p) { return p && p->IsOwnedBy(pEntity); });
    };
    float nearest = reach;
    bool bFound = false;
    // A model's children are entities of the list too, each tried where it stands.
    VisEntityManager::Instance().ForEachEntity([&](const VisBaseEntity_cl* pEntity) {
        // The checks run from cheap to costly: the sphere test spares most traces, and the walk
        // through the exclusions happens only for a hit that would become the nearest.
        float distance = 0.0f;
        // A model around the camera is no ground under it.
        if (pEntity->HasModel() && MayReachColumn(*pEntity, camera) &&
            VisCollisionToolkit_cl::TraceLineEntity(camera, below, *pEntity, distance) && distance > 0.0f &&
            distance <= nearest && !ownsVolume(pEntity)) {
            nearest = distance;
            bFound = true;
        }
    });
    const float fStatic = StaticGroundDistance(camera, nearest);
    bFound = bFound || fStatic < nearest;
    nearest = std::min(nearest, fStatic);
    return bFound ? camera[2] - nearest : NO_GROUND;
}

// Each component that is not finite becomes 0 by itself. Drops already falling keep their
// velocity; the new wind shows as slots are spawned again.
void RainPGroup_cl::SetWind(const float wind[3])
{
    for (int i = 0; i < 3; ++i)
        m_vWind[i] = wind && std::isfinite(wind[i]) ? wind[i] : 0.0f;
}

void RainPGroup_cl::SetIntensity(float fIntensity)
{
    m_fIntensity = std::isfinite(fIntensity) ? std::clamp(fIntensity, 0.0f, 1.0f) : 0.0f;
    const int from = m_iActiveCount;
    m_iActiveCount = static_cast<int>(static_cast<float>(GetCapacity()) * m_fIntensity);
    const bool bAtTop = m_iActiveCount - from < FEW_NEW_DROPS;
    for (int i = from; i < m_iActiveCount; ++i)
        Spawn(i, bAtTop);
}

// Recentres the cube on the camera. The limit 4 * half² is the squared cube edge, so with a
// half-size of 500 drops are shifted only when the camera moved more than 1000 since the last
// call. This also carries along drops spawned while the cube was not being updated because the
// rain was empty.
void RainPGroup_cl::PlaceBox()
{
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    float delta[3];
    float distanceSq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        delta[i] = camera[i] - m_vLastCentre[i];
        distanceSq += delta[i] * delta[i];
    }
    // A teleported camera takes its rain along; a small step lets the wrap bring drops back.
    if (distanceSq > 4.0f * m_fHalfSize * m_fHalfSize)
        for (int i = 0; i <= m_iHighestIndex; ++i)
            if (m_particles[i].m_bValid)
                for (int k = 0; k < 3; ++k)
                    m_particles[i].m_vPosition[k] += delta[k];
    for (int k = 0; k < 3; ++k) {
        m_vLastCentre[k] = camera[k];
        m_Box.min[k] = camera[k] - m_fHalfSize;
        m_Box.max[k] = camera[k] + m_fHalfSize;
        m_vBoxSize[k] = m_Box.max[k] - m_Box.min[k];
    }
}

// Refills a slot, or retires it when its index lies beyond the active count, which is how the rain
// thins after the intensity drops. The cube must already be placed, since positions are drawn from
// it.
void RainPGroup_cl::Spawn(int i, bool bAtTop)
{
    RainParticle& p = m_particles[i];
    if (i >= m_iActiveCount) {
        p.m_bValid = false;
        return;
    }
    m_iHighestIndex = std::max(m_iHighestIndex, i);
    p = m_Template;
    p.m_vPosition[0] = m_Box.min[0] + m_vBoxSize[0] * Random();
    p.m_vPosition[1] = m_Box.min[1] + m_vBoxSize[1] * Random();
    p.m_vPosition[2] = bAtTop ? m_Box.max[2] + SPAWN_HEIGHT : m_Box.min[2] + m_vBoxSize[2] * Random();
    p.m_fSize += m_fSizeVariation * Random();
    SpawnVelocity(p);
    p.m_fRotation = glm::two_pi<float>() * Random();
    SpawnColour(p);
    // Runs after SpawnVelocity so that the streak follows the final velocity: a fall of -600 gives
    // a stretch of -30.
    for (int k = 0; k < 3; ++k)
        p.m_vStretch[k] = p.m_vVelocity[k] * STRETCH_FACTOR;
}

void RainPGroup_cl::SpawnVelocity(RainParticle& p) const
{
    // The drift slants every streak alike; only the fall speed varies from drop to drop.
    p.m_vVelocity[0] += m_vWind[0] + m_fDrift;
    p.m_vVelocity[1] += m_vWind[1] + m_fDrift;
    // Varies the fall by up to 50 either way, so drops fall at roughly 550 to 650.
    p.m_vVelocity[2] += m_fVerticalVariation * Signed();
}

void RainPGroup_cl::SpawnColour(RainParticle& p) const
{
    std::copy(BASE_COLOUR, BASE_COLOUR + 4, p.m_Colour);
    if (m_fColourVariation > 0.0f) {
        // One offset is shared by the three channels, so the grey changes in brightness but not in
        // hue, between 100 and 140. Alpha varies separately around 30 and is clamped at 0.
        const int d = static_cast<int>(m_fColourVariation * Signed());
        for (int k = 0; k < 3; ++k)
            p.m_Colour[k] = static_cast<uint8_t>(std::clamp(p.m_Colour[k] + d, 0, 255));
    }
    if (m_fAlphaVariation > 0.0f)
        p.m_Colour[3] = Vary(p.m_Colour[3], m_fAlphaVariation);
}

// Narrows the list once per frame so that the test for each drop stays short. It depends on the
// cube's current place, so PlaceBox has to run first. The pointers are borrowed and must not
// outlive the exclusion list.
std::vector<RainExclusion*> RainPGroup_cl::CollectVolumes(const ExclusionList& exclusions) const
{
    std::vector<RainExclusion*> touching;
    for (const std::unique_ptr<RainExclusion>& pVolume : exclusions)
        if (pVolume && pVolume->Touches(m_Box))
            touching.push_back(pVolume.get());
    return touching;
}

void RainPGroup_cl::WrapHorizontally(RainParticle& p) const
{
    for (int k = 0; k < 2; ++k) {
        float& x = p.m_vPosition[k];
        if (x >= m_Box.min[k] && x <= m_Box.max[k])
            continue;
        // A box of no size has no room to wrap into; dividing by it would give NaN.
        if (m_vBoxSize[k] <= 0.0f) {
            x = m_Box.min[k];
            continue;
        }
        // fmod keeps the sign of its first argument, hence the correction below. With a minimum of
        // 100 and a size of 1000, x = 70 gives -30, then 970, and ends at 1070. A drop several
        // cube widths away also comes back in one step.
        float offset = std::fmod(x - m_Box.min[k], m_vBoxSize[k]);
        if (offset < 0.0f)
            offset += m_vBoxSize[k];
        x = m_Box.min[k] + offset;
    }
}

bool RainPGroup_cl::IsInsideAny(const RainParticle& p, const std::vector<RainExclusion*>& volumes) const
{
    static constexpr float NO_MARGIN[3] = {0, 0, 0};
    for (RainExclusion* pVolume : volumes)
        if (pVolume->ContainsPoint(p.m_vPosition, NO_MARGIN))
            return true;
    return false;
}

// Restarts a drop that fell out below, then tries new places while it sits in a dry volume. p
// refers to the slot that Spawn rewrites, so the loop sees each new position and stops if the slot
// is retired. A drop still inside after the last try stays live and is tested again next frame.
void RainPGroup_cl::Recycle(int i, const std::vector<RainExclusion*>& volumes)
{
    RainParticle& p = m_particles[i];
    if (p.m_vPosition[2] < m_Box.min[2])
        Spawn(i, true);
    for (int tries = 0; tries < RESPAWN_TRIES && p.m_bValid && IsInsideAny(p, volumes); ++tries)
        Spawn(i, true);
}

void RainPGroup_cl::Land(const RainParticle& p, float fHeightBefore,
                         const std::vector<RainExclusion*>& volumes)
{
    // Lets through only a drop that crossed the ground in this step: with ground at 100, moving
    // from 104 to 94 lands, while 94 to 84 does not. NO_GROUND is minus infinity, which no finite
    // height falls below, so nothing lands then.
    if (fHeightBefore < m_fGroundHeight || p.m_vPosition[2] >= m_fGroundHeight)
        return;
    // The splash is tested and placed at ground height, not where the step ended, using a copy so
    // that the drop itself falls on.
    RainParticle landing = p;
    landing.m_vPosition[2] = m_fGroundHeight;
    if (!IsInsideAny(landing, volumes))
        m_pSplashes->Land(landing.m_vPosition, landing.m_Colour);
}

void RainPGroup_cl::Update(float dt, const ExclusionList& exclusions)
{
    // Without live drops the cube is not moved either. m_bEmpty remembers that drawing was
    // switched off, so that it is restored once on the first update with drops.
    if (m_iHighestIndex < 0) {
        SetDrawCount(0);
        m_bEmpty = true;
        return;
    }
    if (m_bEmpty) {
        m_bEmpty = false;
        SetDrawCount(DRAW_ALL);
    }
    PlaceBox();
    // A time step of NaN or infinity would spoil every position it is multiplied into.
    if (!std::isfinite(dt))
        dt = 0.0f;
    const std::vector<RainExclusion*> volumes = CollectVolumes(exclusions);
    // The old bound is saved because the index is rebuilt during the loop, by Spawn and by the
    // check at its end. Starting again from -1 lets it shrink when the last slots have been
    // retired.
    const int previousHighest = m_iHighestIndex;
    m_iHighestIndex = -1;
    for (int i = 0; i <= previousHighest; ++i) {
        RainParticle& p = m_particles[i];
        if (!p.m_bValid)
            continue;
        const float heightBefore = p.m_vPosition[2];
        for (int k = 0; k < 3; ++k)
            p.m_vPosition[k] += p.m_vVelocity[k] * dt;
        // The order matters: wrapping first puts a splash inside the cube, and Land must see the
        // drop before Recycle may move it back to the top, which would hide the crossing.
        WrapHorizontally(p);
        Land(p, heightBefore, volumes);
        Recycle(i, volumes);
        if (p.m_bValid)
            m_iHighestIndex = i;
    }
}
