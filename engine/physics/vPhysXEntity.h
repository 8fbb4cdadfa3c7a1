// The physics-driven entity: an entity whose physics object is made from its editor properties
// when it initialises (shape kind 0 a box with centre and size in the entity's frame, kind 4 a
// convex hull of its model's collision node; density and mass) and removed when it de-initialises.
// The body is made at the entity's pose raised by the world's initial height offset, and the
// entity follows it after every step. Properties that give no body (no size, no mass or density,
// an unknown kind, a model without triangles) leave a warning and no physics object.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"

#include <memory>

class vPhysXObject;
class vPhysXActor;

class vPhysXEntity : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(vPhysXEntity)
    V_DECLARE_VARTABLE

public:
    static constexpr int SHAPE_BOX = 0;
    static constexpr int SHAPE_CONVEX = 4;

    vPhysXEntity();
    ~vPhysXEntity() override;

    void InitFunction() override;
    void DeInitFunction() override;
    // The entity's record, then a version byte, the shape kind, box centre, box size, density and mass.
    void Serialize(VArchive& ar) override;

    vPhysXObject* GetPhysicsObject() const { return m_pPhysicsObject.get(); }
    // Null when the entity has no physics object or its object no body.
    vPhysXActor* GetActor() const;
    // Replaces the object made from the properties (a rail vehicle brings its own).
    void SetPhysicsObject(std::unique_ptr<vPhysXObject> pObject);
    void DeletePhysicsObject();

    // Angles kept as yaw, pitch and roll rather than only as a matrix.
    void SetUseEulerAngles(bool bUse) { m_bUseEulerAngles = bUse; }
    bool GetUseEulerAngles() const { return m_bUseEulerAngles; }

    int m_iShapeType = SHAPE_BOX;
    float m_vBoxCenter[3] = {0, 0, 0};
    float m_vBoxSize[3] = {100, 100, 100};
    float m_fDensity = -1.0f; // kg per cubic metre; -1: unset
    float m_fMass = 0.0f;     // kg; 0: from the density

private:
    bool MakeBody(vPhysXObject& object) const;

    std::unique_ptr<vPhysXObject> m_pPhysicsObject;
    bool m_bUseEulerAngles = false;
};
