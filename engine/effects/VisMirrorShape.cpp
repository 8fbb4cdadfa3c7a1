/*
 * Turns a shape's properties into a mirror in the scene. Create reads them through the property
 * table into a Record, and only a record that read without error reaches Place, so a bad value
 * never leaves a half-made mirror behind. The components come last, since they need a mirror to be
 * added to.
 */
#include "engine/effects/VisMirrorShape.h"

#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisShapeLoader.h"
#include "engine/core/VisShapeRecord.h"
#include "engine/effects/VisMirror_cl.h"

#include <cstdint>

namespace {

// Holds the values while no mirror exists yet; a field that no reader writes keeps its default.
struct Record
{
    float position[3] = {0, 0, 0};
    float orientation[3] = {0, 0, 0};
    std::string key;
    float sizeX = VisMirrorShape::DEFAULT_SIZE;
    float sizeY = VisMirrorShape::DEFAULT_SIZE;
    std::string modelFile;
    float farClipDistance = 0.0f;
    uint32_t contextBitmask = VisSceneElement_cl::VISIBLE_ALL;
    float fovScale = 1.0f;
    float obliqueClipOffset = 0.0f;
};

// A mirror of no extent reflects nothing and leaves no water to wade in.
template <auto Member> bool ReadSize(Record& record, const std::string& value)
{
    float fSize = 0.0f;
    // Written as a negated test so that NaN is refused too, which a plain "<= 0" would let
    // through.
    if (!VariableFromText(value, fSize) || !(fSize > 0.0f))
        return false;
    record.*Member = fSize;
    return true;
}

using Property = VisShapeRecord::Property<Record>;

// Pairs each property name with the reader of one member. A new property needs an entry here, a
// field in Record and a setter call in Place.
constexpr Property kProperties[] = {
    {"Position", &VisShapeRecord::ReadMember<&Record::position>},
    {"Orientation", &VisShapeRecord::ReadMember<&Record::orientation>},
    {"ObjectKey", &VisShapeRecord::ReadMember<&Record::key>},
    {"SizeX", &ReadSize<&Record::sizeX>},
    {"SizeY", &ReadSize<&Record::sizeY>},
    {"ModelFile", &VisShapeRecord::ReadMember<&Record::modelFile>},
    {"FarClipDistance", &VisShapeRecord::ReadMember<&Record::farClipDistance>},
    {"ContextBitmask", &VisShapeRecord::ReadMember<&Record::contextBitmask>},
    {"FovScale", &VisShapeRecord::ReadMember<&Record::fovScale>},
    {"ObliqueClippingPlaneOffset", &VisShapeRecord::ReadMember<&Record::obliqueClipOffset>},
};

VisMirror_cl* Place(const Record& record)
{
    auto* pMirror = VisSceneElementManager::Instance().Create<VisMirror_cl>(VisMirrorShape::RESOLUTION);
    pMirror->SetPosition(record.position);
    pMirror->SetOrientation(record.orientation);
    pMirror->SetObjectKey(record.key.c_str());
    pMirror->SetSize(record.sizeX, record.sizeY);
    pMirror->SetModelFile(record.modelFile.c_str());
    pMirror->SetFarClipDistance(record.farClipDistance);
    // The shape's context bit mask serves as the mirror's render filter mask.
    pMirror->SetRenderFilterMask(record.contextBitmask);
    pMirror->SetFovScale(record.fovScale);
    pMirror->SetObliqueClippingPlaneOffset(record.obliqueClipOffset);
    return pMirror;
}

} // namespace

VisSceneElement_cl* VisMirrorShape::Create(const VisShapeDesc& shape, const std::string& sFile)
{
    Record record;
    const std::string why = VisShapeRecord::Read(shape, kProperties, "mirrors", record);
    // An empty text means the record was read; otherwise it is the reason given in the warning.
    if (!why.empty()) {
        VisShapeRecord::WarnSkipped(shape, sFile, "mirror", why);
        return nullptr;
    }
    VisMirror_cl* pMirror = Place(record);
    // The mirror is returned whatever becomes of its components.
    for (const VisComponentDesc& component : shape.m_components)
        VisShapeLoader::AddComponent(*pMirror, component, sFile);
    return pMirror;
}
