// Line traces against what the scene shows rather than what physics simulates: an entity and its
// attached child entities, each by its model's collision box (cockpit picking traces the controls
// of a vehicle this way, one control at a time), or one submesh of a placed static mesh by its
// drawn triangles (what a walker stands on tells its surface).
#pragma once

class VisBaseEntity_cl;
class VisStaticSubmeshInstance_cl;

class VisCollisionToolkit_cl
{
public:
    // How many levels of child entities below the traced one take part.
    static constexpr int TRACE_CHILD_LEVELS = 2;

    // The distance from start to where the segment first enters the collision box of the entity,
    // of one of its child entities or of one of theirs; each box is carried by its entity's
    // scaling, rotation and position. False, leaving fDistance alone, when it meets none; 0 when
    // start lies inside a box. Entities without a model have no box.
    static bool TraceLineEntity(const float start[3], const float end[3], const VisBaseEntity_cl& entity,
                                float& fDistance);
    // The distance from start to where the segment first meets one of the submesh's triangles:
    // those its model draws with the submesh's surface, either side facing, carried by the
    // instance's rotation (scaling included) and position. False, leaving fDistance alone, when it
    // meets none or the mesh has no model.
    static bool TraceLineSubmesh(const float start[3], const float end[3],
                                 const VisStaticSubmeshInstance_cl& submesh, float& fDistance);
};
