/*
 * Turns a shape record into a placed static mesh instance in steps that can refuse: read the
 * properties, load the mesh, check its model, place an instance, enter it into collision. A
 * refusal travels as a text in `why`, set before each null return, and Create turns it into the
 * one warning. What can be checked without an instance is checked first, so only the collision
 * step has an instance to dispose of.
 */
#include "engine/core/VisStaticMeshShape.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisShapeLoader.h"
#include "engine/core/VisShapeRecord.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"

#include <cstdint>

namespace {

// Fields start at the values of a plain placement: at the origin, unrotated, at scale 1, with the
// low 16 collision bits and all 32 visible bits set.
struct Record
{
    std::string meshFile;
    float position[3] = {0, 0, 0};
    float orientation[3] = {0, 0, 0};
    float scaling[3] = {1, 1, 1};
    std::string key;
    uint32_t collisionBitmask = 0xFFFF;
    uint32_t visibleBitmask = 0xFFFFFFFFu;
    bool castStaticShadows = false;
};

using Property = VisShapeRecord::Property<Record>;

// Each row binds a property name to the field it fills; a new property needs both a field in
// Record and a row here.
constexpr Property kProperties[] = {
    {"MeshFileName", &VisShapeRecord::ReadMember<&Record::meshFile>},
    {"Position", &VisShapeRecord::ReadMember<&Record::position>},
    {"Orientation", &VisShapeRecord::ReadMember<&Record::orientation>},
    {"Scaling", &VisShapeRecord::ReadMember<&Record::scaling>},
    {"ObjectKey", &VisShapeRecord::ReadMember<&Record::key>},
    {"CollisionBitmask", &VisShapeRecord::ReadMember<&Record::collisionBitmask>},
    {"VisibleBitmask", &VisShapeRecord::ReadMember<&Record::visibleBitmask>},
    {"CastStaticShadows", &VisShapeRecord::ReadMember<&Record::castStaticShadows>},
};

// Empty when the record reads, else why not.
std::string ReadRecord(const VisShapeDesc& shape, Record& record)
{
    std::string why = VisShapeRecord::Read(shape, kProperties, "static meshes", record);
    // Tested only after a successful read, so the reader's own reason is not overwritten.
    if (why.empty() && record.meshFile.empty())
        why = "it has no MeshFileName";
    return why;
}

// Empty when the mesh has a model to draw and collide with, else why not.
std::string CheckMesh(const VisStaticMesh_cl* pMesh, const std::string& file)
{
    if (!pMesh)
        return VStringUtil::Format("file '%s' could not be opened", file.c_str());
    if (!pMesh->GetModel() || pMesh->GetModel()->IsPlaceholder())
        return VStringUtil::Format("file '%s' holds no model", file.c_str());
    return {};
}

VisMatrix3x3 ScaledRotation(const Record& record)
{
    VisMatrix3x3 rotation = VisMath_cl::EulerToMatrix(record.orientation);
    // Scaling goes into the rotation's columns, as the instance takes one matrix for both: {2, 1,
    // 1} doubles column 0 and leaves the other two.
    for (int column = 0; column < 3; ++column)
        rotation.ScaleColumn(column, record.scaling[column]);
    return rotation;
}

VisStaticMeshInstance_cl* Place(VisStaticMesh_cl& mesh, const Record& record)
{
    VisStaticMeshInstance_cl* pInstance = mesh.CreateInstance(ScaledRotation(record), record.position);
    pInstance->SetObjectKey(record.key.c_str());
    pInstance->SetCollisionBitmask(record.collisionBitmask);
    pInstance->SetVisibleBitmask(record.visibleBitmask);
    pInstance->SetCastStaticShadows(record.castStaticShadows);
    // The boxes are recomputed once the instance is placed and before it is assigned to zones;
    // keep this order.
    pInstance->ReComputeBoundingBoxes();
    pInstance->AssignToVisibilityZones();
    return pInstance;
}

VisStaticMeshInstance_cl* TryCreate(const VisShapeDesc& shape, const std::string& sFile, std::string& why)
{
    Record record;
    why = ReadRecord(shape, record);
    if (!why.empty())
        return nullptr;
    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile(record.meshFile.c_str());
    why = CheckMesh(pMesh, record.meshFile);
    if (!why.empty())
        return nullptr;
    VisStaticMeshInstance_cl* pInstance = Place(*pMesh, record);
    // The instance is already in the scene's element list here, so returning null without Dispose
    // would leave it there.
    if (!pInstance->EnterStaticCollision()) {
        pInstance->Dispose();
        why = VStringUtil::Format("file '%s' gives nothing to collide with", record.meshFile.c_str());
        return nullptr;
    }
    // Components come last, so a record refused above never gets any.
    for (const VisComponentDesc& component : shape.m_components)
        VisShapeLoader::AddComponent(*pInstance, component, sFile);
    return pInstance;
}

} // namespace

bool VisStaticMeshShape::Describes(const VisShapeDesc& shape)
{
    return shape.m_sClassName == CLASS_NAME;
}

VisStaticMeshInstance_cl* VisStaticMeshShape::Create(const VisShapeDesc& shape, const std::string& sFile)
{
    std::string why;
    VisStaticMeshInstance_cl* pInstance = TryCreate(shape, sFile, why);
    if (!pInstance)
        VisShapeRecord::WarnSkipped(shape, sFile, "static mesh", why);
    return pInstance;
}
