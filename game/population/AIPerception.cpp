/*
 * Finds the walking agents and the player's character inside a view frustum and remembers them as
 * entity handles. Scan does the search and stores the pose, the angle and the list; FindNearest
 * and Draw work on what the last Scan left, so it has to run before them. Range is measured from
 * the owner's front position, while the frustum starts at the position passed in.
 */
#include "game/population/AIPerception.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisModel_cl.h"
#include "game/core/AppServices.h"
#include "game/population/AIController.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>

namespace {

const VColorRef SEEN_COLOUR(255, 0, 0);
const VColorRef CLEAR_COLOUR(0, 255, 0);

glm::vec3 Vec(const float v[3])
{
    return {v[0], v[1], v[2]};
}

// The characters' controllers: pedestrians and passengers.
bool IsWalking(const AIController& agent)
{
    // The entity test also covers Scan, which dereferences the entity right after.
    return agent.m_iTag == AIController::TAG_CHARACTER && agent.m_pEntity;
}

} // namespace

bool AIPerception::Scan(const float position[3], const VisMatrix3x3& rotation, float fRange, float fAngle)
{
    m_Entities.clear();
    // Without an owner the range is measured from the scan position itself.
    float front[4] = {position[0], position[1], position[2], 1};
    if (m_pOwner)
        m_pOwner->GetFrontPosition(front);
    std::copy_n(position, 3, m_vPosition);
    m_Rotation = rotation;
    m_fAngle = fAngle;
    m_Frustum.Set(position, rotation, fAngle, fAngle, NEAR_DISTANCE, fRange);
    m_bActive = true;
    // A walker is filed in the sector of his last decision step; the extra sector covers how far
    // he has gone since.
    const SectorManager& sectors = SectorManager::Instance();
    // With a range of 500 and sectors of 1000, sectors within 1500 are visited; IsInView then
    // holds each agent to the true range.
    sectors.ForEachSectorAround(front, fRange + sectors.GetSectorSize(), [&](const Sector& sector) {
        for (const AIController* pAgent : sector.GetCharacterControllers())
            if (pAgent != m_pOwner && IsWalking(*pAgent) &&
                IsInView(*pAgent->m_pEntity, pAgent->m_BoundingBox, front, fRange))
                m_Entities.emplace_back(pAgent->m_pEntity);
    });
    // Tested apart from the sectors' lists, with the box of its mesh; without a mesh it is not
    // seen.
    VisBaseEntity_cl* pPlayer = AppServices::PlayerCharacter();
    if (pPlayer && pPlayer->GetMesh() &&
        IsInView(*pPlayer, pPlayer->GetMesh()->GetBoundingBox(), front, fRange))
        m_Entities.emplace_back(pPlayer);
    return !m_Entities.empty();
}

// An agent without a box of its own is tested where it stands.
bool AIPerception::IsInView(const VisBaseEntity_cl& entity, const VisBoundingBox& box, const float front[3],
                            float fRange) const
{
    const float* pAt = entity.GetPosition();
    // The cheap ground-plane test spares distant agents the eight corners and the frustum test.
    if (glm::length(glm::vec2(pAt[0] - front[0], pAt[1] - front[1])) > fRange)
        return false;
    static const float ORIGIN[3] = {0, 0, 0};
    static const VisBoundingBox POINT_BOX(ORIGIN, ORIGIN);
    glm::vec3 corners[8];
    AIController::GetBoxCorners(box.IsValid() ? box : POINT_BOX, entity.GetRotationMatrix(), pAt, corners);
    return m_Frustum.Overlaps(corners);
}

void AIPerception::FindNearest(VisBaseEntity_cl*& pEntity, float& fDistance) const
{
    pEntity = nullptr;
    fDistance = -1.0f;
    float front[4] = {0, 0, 0, 1};
    if (m_pOwner)
        m_pOwner->GetFrontPosition(front);
    for (const VisEntityHandle& handle : m_Entities) {
        // A handle may have lost its entity since the scan, so the result can be null even though
        // Scan returned true.
        VisBaseEntity_cl* pSeen = handle.Get();
        if (!pSeen)
            continue;
        const float fHere = glm::length(Vec(pSeen->GetPosition()) - Vec(front));
        // The null test takes the first entity, as no distance is below the starting -1; on a tie
        // the earlier one stays.
        if (!pEntity || fHere < fDistance) {
            pEntity = pSeen;
            fDistance = fHere;
        }
    }
}

void AIPerception::Draw() const
{
    if (!m_bActive)
        return;
    const VColorRef colour = m_Entities.empty() ? CLEAR_COLOUR : SEEN_COLOUR;
    float axes[3][3];
    for (int i = 0; i < 3; ++i)
        m_Rotation.GetColumn(i, axes[i]);
    // Half the opening angle gives half the width: at 90 degrees tan 45 = 1, so the far side
    // reaches DRAW_RANGE each way.
    const float fSpread = DRAW_RANGE * std::tan(glm::radians(m_fAngle * 0.5f));
    const glm::vec3 apex = Vec(m_vPosition);
    const glm::vec3 centre = apex + Vec(axes[0]) * DRAW_RANGE;
    glm::vec3 corners[4];
    // The corners go round the rectangle, so joining each to the next, and the last to the first,
    // draws its outline without diagonals.
    const float signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        corners[i] = centre + (Vec(axes[1]) * signs[i][0] + Vec(axes[2]) * signs[i][1]) * fSpread;
    VisDebugDraw& draw = VisDebugDraw::Instance();
    for (int i = 0; i < 4; ++i) {
        draw.DrawLine(&apex.x, &corners[i].x, colour);
        draw.DrawLine(&corners[i].x, &corners[(i + 1) % 4].x, colour);
    }
}
