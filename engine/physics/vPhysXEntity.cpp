/*
 * Makes a rigid body from an entity's editor properties and owns the physics object that holds it.
 * InitFunction raises the entity first and then builds, and the object is kept only if MakeBody
 * succeeds; DeInitFunction drops it. Serialize only exchanges the properties, so loading does not
 * rebuild a body that already exists: the values count from the next InitFunction.
 */
#include "engine/physics/vPhysXEntity.h"

#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTypeVariables.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"

namespace {

// The layout of the physics part of the record, written first so that a later one can be told apart.
constexpr uint8_t kRecordVersion = 1;

} // namespace

V_IMPLEMENT_TYPE(vPhysXEntity, VisBaseEntity_cl)

V_BEGIN_VARTABLE(vPhysXEntity)
V_VARIABLE(m_iShapeType, "0", "Shape kind: 0 box, 4 convex hull of the collision node")
V_VARIABLE(m_vBoxCenter, "0,0,0", "Centre of the box in the entity's frame")
V_VARIABLE(m_vBoxSize, "100,100,100", "Size of the box")
V_VARIABLE(m_fDensity, "-1", "Density in kg per cubic metre; -1 unset")
V_VARIABLE(m_fMass, "0", "Mass in kg; 0 from the density")
V_END_VARTABLE(vPhysXEntity)

vPhysXEntity::vPhysXEntity() = default;

vPhysXEntity::~vPhysXEntity() = default;

void vPhysXEntity::InitFunction()
{
    float placed[3], raised[3];
    GetPosition(placed);
    GetPosition(raised);
    // The raise has to come before the body is made, since the body starts at the entity's pose.
    // With an offset of 50, an entity placed at z 100 gets its body at 150, or returns to 100 if
    // none is made.
    raised[2] += vPhysXModule::Instance().GetInitialHeightOffset();
    SetPosition(raised);

    auto pObject = std::make_unique<vPhysXObject>(this);
    if (MakeBody(*pObject))
        m_pPhysicsObject = std::move(pObject);
    else
        SetPosition(placed); // nothing will carry it: it stays where it was put
}

bool vPhysXEntity::MakeBody(vPhysXObject& object) const
{
    if (m_iShapeType == SHAPE_BOX) {
        // The property holds whole edge lengths while the call takes half extents, so the default
        // size of 100 becomes 50.
        const float half[3] = {m_vBoxSize[0] * 0.5f, m_vBoxSize[1] * 0.5f, m_vBoxSize[2] * 0.5f};
        return object.CreateDynamicBox(m_vBoxCenter, half, m_fMass, m_fDensity);
    }
    if (m_iShapeType == SHAPE_CONVEX) {
        if (const VisModel_cl* pModel = GetMesh())
            return object.CreateDynamicConvex(*pModel, m_fMass, m_fDensity, GetScaling());
        VMessageLog::Warning("vPhysXEntity - convex shape without a model: no body");
        return false;
    }
    VMessageLog::Warning("vPhysXEntity - unknown shape kind %d: no body", m_iShapeType);
    return false;
}

void vPhysXEntity::DeInitFunction()
{
    DeletePhysicsObject();
}

void vPhysXEntity::Serialize(VArchive& ar)
{
    VisBaseEntity_cl::Serialize(ar);
    uint8_t iVersion = kRecordVersion;
    int32_t iShapeType = m_iShapeType;
    VisVector_cl vCenter = ToVec3(m_vBoxCenter), vSize = ToVec3(m_vBoxSize);
    float fDensity = m_fDensity, fMass = m_fMass;
    // One chain both saves and loads, so the order of these calls is the record's layout.
    ar.Exchange(iVersion)
        .Exchange(iShapeType)
        .Exchange(vCenter)
        .Exchange(vSize)
        .Exchange(fDensity)
        .Exchange(fMass);
    // The values were read into locals, so a record that fails midway leaves these properties as
    // they were instead of half replaced.
    if (ar.IsSaving() || ar.IsFailed())
        return;
    m_iShapeType = iShapeType;
    FromVec3(vCenter, m_vBoxCenter);
    FromVec3(vSize, m_vBoxSize);
    m_fDensity = fDensity;
    m_fMass = fMass;
}

vPhysXActor* vPhysXEntity::GetActor() const
{
    return m_pPhysicsObject ? m_pPhysicsObject->GetActor() : nullptr;
}

void vPhysXEntity::SetPhysicsObject(std::unique_ptr<vPhysXObject> pObject)
{
    m_pPhysicsObject = std::move(pObject);
}

void vPhysXEntity::DeletePhysicsObject()
{
    m_pPhysicsObject.reset();
}
