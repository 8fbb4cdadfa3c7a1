#include "engine/core/VisStaticMeshShape.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VTypeVariableText.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"

#include <cstdint>

namespace {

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

using ReadFunction = bool (*)(Record& record, const std::string& value);

struct RecordProperty
{
    const char* szName;
    ReadFunction pfnRead;
};

constexpr RecordProperty kProperties[] = {
    {"MeshFileName", [](Record& r, const std::string& v) { return VariableFromText(v, r.meshFile); }},
    {"Position", [](Record& r, const std::string& v) { return VariableFromText(v, r.position); }},
    {"Orientation", [](Record& r, const std::string& v) { return VariableFromText(v, r.orientation); }},
    {"Scaling", [](Record& r, const std::string& v) { return VariableFromText(v, r.scaling); }},
    {"ObjectKey", [](Record& r, const std::string& v) { return VariableFromText(v, r.key); }},
    {"CollisionBitmask",
     [](Record& r, const std::string& v) { return VariableFromText(v, r.collisionBitmask); }},
    {"VisibleBitmask", [](Record& r, const std::string& v) { return VariableFromText(v, r.visibleBitmask); }},
    {"CastStaticShadows",
     [](Record& r, const std::string& v) { return VariableFromText(v, r.castStaticShadows); }},
};

const RecordProperty* FindProperty(const std::string& name)
{
    for (const RecordProperty& property : kProperties)
        if (VStringUtil::EqualsNoCase(property.szName, name))
            return &property;
    return nullptr;
}

// Empty when the record reads, else why not.
std::string ReadRecord(const VisShapeDesc& shape, Record& record)
{
    if (!shape.m_components.empty())
        return "it has components, which static meshes do not take";
    for (const VisPropertyDesc& property : shape.m_properties) {
        const RecordProperty* pProperty = FindProperty(property.m_sName);
        if (!pProperty)
            return VStringUtil::Format("static meshes have no property '%s'", property.m_sName.c_str());
        if (!pProperty->pfnRead(record, property.m_sValue))
            return VStringUtil::Format("'%s' is not a valid %s", property.m_sValue.c_str(),
                                       pProperty->szName);
    }
    if (record.meshFile.empty())
        return "it has no MeshFileName";
    return {};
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
    pInstance->ReComputeBoundingBoxes();
    pInstance->AssignToVisibilityZones();
    return pInstance;
}

VisStaticMeshInstance_cl* TryCreate(const VisShapeDesc& shape, std::string& why)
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
    if (pInstance->EnterStaticCollision())
        return pInstance;
    pInstance->Dispose();
    why = VStringUtil::Format("file '%s' gives nothing to collide with", record.meshFile.c_str());
    return nullptr;
}

} // namespace

bool VisStaticMeshShape::Describes(const VisShapeDesc& shape)
{
    return shape.m_sClassName == CLASS_NAME;
}

VisStaticMeshInstance_cl* VisStaticMeshShape::Create(const VisShapeDesc& shape, const std::string& sFile)
{
    std::string why;
    VisStaticMeshInstance_cl* pInstance = TryCreate(shape, why);
    if (!pInstance)
        VMessageLog::Warning("%s, line %d: static mesh skipped: %s", sFile.c_str(), shape.m_iLine,
                             why.c_str());
    return pInstance;
}
