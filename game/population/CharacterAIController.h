// The controller of a pedestrian: it walks him along the pedestrian paths, lets him wait at the
// kerb while his crossing is closed, stops him behind another walker and in front of vehicles,
// and keeps him in his sector's list of characters. The passenger's controller builds on it.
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

    // A walker of the same kind this near ahead of him makes him stand.
    static constexpr float AGENT_AHEAD_DISTANCE = 50.0f;
    // A walker going away from his target with nearly straight steering turns back this hard.
    static constexpr float TURN_BACK_STEER = 0.6f;
    static constexpr float STRAIGHT_STEER = 0.03f;

    // A pedestrian's: far and near sensing 300 and 150 until its start.
    CharacterAIController();
    // Leaves its sector's list of characters.
    ~CharacterAIController() override;

    // Started as every agent and filed at once in the character list of the sector it starts in,
    // so that the looks of the vehicles and walkers around find it before its first decision.
    void Start(PathPoint* pStart, const int* pKind, void* pUnused, VisBaseEntity_cl* pEntity) override;
    // The character's step each frame, with its position and facing direction: the hidden time
    // every frame, the walk along the network on the frames the AI manager marks it due.
    void Update(const float position[3], const float facing[3]);
    using AIController::Update;
    // Stands him behind a walker close ahead and in front of anything but a character.
    void CheckObstacles(const float facing[3]);
    // Null, its own character and every other character are no obstacle to a walker.
    virtual bool IsIgnorableObstacle(const VisBaseEntity_cl* pEntity) const;
    // Moves the controller between its sectors' lists of characters.
    void UpdateSector(const float position[3]);
    void DrawDebug(const float position[3]) const;
    // A character is as long as a point: both ends are where he stands.
    void GetFrontPosition(float out[4]) const override;
    void GetRearPosition(float out[4]) const override;

    int m_iMotion = MOTION_STAND;
    int m_iAction = ACTION_IDLE;
    float m_fLastTargetDistance = 0.0f;

private:
    void CountHiddenTime();
    // The walk of a due frame; false when following the path removed the agent.
    bool Decide(const float position[3], const float facing[3]);
    // The three rays along his facing, each cast only while the ones before found nothing.
    void CastRays(const float position[3], const float facing[3]);
    void GetCharacterPosition(float out[4]) const;
    // Moves it from the list of the sector it is filed in to that sector's (-1: none).
    void FileIn(int iSector);

    int m_iListedSector = -1; // whose list of characters holds it
};
