// Stand-in: the controller of a pedestrian: it will walk him along the pedestrian paths, wait at
// closed crossings and stop for what is in his way; for now it starts where its character's first
// think puts it and keeps him standing.
#pragma once

#include "engine/base/VFourCC.h"
#include "game/population/AIController.h"

class CharacterAIController : public AIController
{
public:
    static constexpr uint32_t TAG_PEDESTRIAN = VFourCC("AIPD");
    static constexpr uint32_t TAG_PASSENGER = VFourCC("AIPS");

    // m_iMotion
    static constexpr int MOTION_STAND = 0;
    static constexpr int MOTION_WALK = 1;
    static constexpr int MOTION_RUN = 2;
    static constexpr int MOTION_SIT = 3;
    // m_iAction
    static constexpr int ACTION_IDLE = 0;
    static constexpr int ACTION_DRINK = 1;
    static constexpr int ACTION_TALK = 2;
    static constexpr int ACTION_BUY = 3;

    // A pedestrian's: far and near sensing 300 and 150 until its start.
    CharacterAIController();

    // The character's step each frame, with its position and facing direction: he stands.
    void Update(const float position[3], const float facing[3]);
    using AIController::Update;
    // Null, its own character and every other character are no obstacle to a walker.
    virtual bool IsIgnorableObstacle(const VisBaseEntity_cl* pEntity) const;

    int m_iMotion = MOTION_STAND;
    int m_iAction = ACTION_IDLE;
    float m_fLastTargetDistance = 0.0f;
};
