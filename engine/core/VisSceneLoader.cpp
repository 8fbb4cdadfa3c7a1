/*
 * Turns a scene file into live objects in two phases. Read parses the file into plain zone, shape
 * and link records and creates nothing, so a failure leaves the world untouched. RegisterZones and
 * CreateShapes then work from those records and report one step per record, which adds up to
 * GetStepCount: 2 zones and 5 shapes give 7 steps.
 */
#include "engine/core/VisSceneLoader.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VisShapeClasses.h"
#include "engine/core/VisShapeLoader.h"
#include "engine/core/VisStaticMeshShape.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"

#include <tinyxml.h>

namespace {

constexpr const char* kSceneRoot = "scene";

// XMLHelper only reads from mutable elements; reading never changes one.
TiXmlElement* Mutable(const TiXmlElement* pElement)
{
    return const_cast<TiXmlElement*>(pElement);
}

} // namespace

VisSceneLoader::VisSceneLoader(const char* szSceneFile) : m_sFile(szSceneFile ? szSceneFile : "") {}

// Call it once per loader: zones are appended to the member list, so a second call would add them
// again.
bool VisSceneLoader::Read()
{
    if (!VFileManager::Instance().Exists(m_sFile)) {
        m_sError = VStringUtil::Format("Scene file '%s' could not be opened", m_sFile.c_str());
        return false;
    }
    TiXmlDocument doc;
    std::string why;
    if (!XMLHelper::LoadDocument(doc, m_sFile, &why)) {
        m_sError = VStringUtil::Format("Scene file '%s' could not be read: %s", m_sFile.c_str(), why.c_str());
        return false;
    }
    const TiXmlElement* pRoot = doc.RootElement();
    if (pRoot->ValueStr() != kSceneRoot) {
        m_sError =
            VStringUtil::Format("Scene file '%s' could not be read: the root element is '%s', not '%s'",
                                m_sFile.c_str(), pRoot->Value(), kSceneRoot);
        return false;
    }
    ReadZones(pRoot);
    // The -1 is the parent index for shapes directly under the root; CreateShapes takes a negative
    // index as no parent.
    VisShapeLoader::ReadShapes(pRoot, -1, m_shapes);
    VisShapeLoader::ReadLinks(pRoot, m_links);
    return true;
}

void VisSceneLoader::ReadZones(const TiXmlElement* pRoot)
{
    for (const TiXmlElement* pZone = pRoot->FirstChildElement("zone"); pZone;
         pZone = pZone->NextSiblingElement("zone")) {
        ZoneDesc zone;
        if (ReadZone(pZone, zone))
            m_zones.push_back(std::move(zone));
    }
}

bool VisSceneLoader::ReadZone(const TiXmlElement* pZone, ZoneDesc& zone) const
{
    TiXmlElement* e = Mutable(pZone);
    // The file name is the one attribute a zone cannot do without; problems with the others still
    // leave the zone in the list.
    if (!XMLHelper::Exchange_VString(e, "file", zone.m_sFile, false) || zone.m_sFile.empty()) {
        VMessageLog::Warning("%s, line %d: a zone without a file is skipped", m_sFile.c_str(), pZone->Row());
        return false;
    }
    float vMin[3] = {0, 0, 0}, vMax[3] = {0, 0, 0};
    // Both corners are needed: with only one of them valid the box keeps its default state instead
    // of being built from half the data.
    if (!XMLHelper::Exchange_Floats(e, "min", vMin, 3, false) ||
        !XMLHelper::Exchange_Floats(e, "max", vMax, 3, false))
        VMessageLog::Warning("%s, line %d: zone '%s' has no valid min and max; its box is empty",
                             m_sFile.c_str(), pZone->Row(), zone.m_sFile.c_str());
    else
        zone.m_box = VisBoundingBox(vMin, vMax);
    // The results are ignored on purpose, as these distances are optional and ZoneDesc starts with
    // the defaults of VisZoneResource_cl.
    XMLHelper::Exchange_Float(e, "loaddistance", zone.m_fLoadDistance, false);
    XMLHelper::Exchange_Float(e, "cacheinmargin", zone.m_fCacheInMargin, false);
    XMLHelper::Exchange_Float(e, "cacheoutmargin", zone.m_fCacheOutMargin, false);
    return true;
}

void VisSceneLoader::RegisterZones(const std::function<void()>& onStep) const
{
    for (const ZoneDesc& desc : m_zones) {
        VisZoneResource_cl* pZone = new VisZoneResource_cl(desc.m_sFile.c_str(), desc.m_box);
        // The distances are set before AddZone, so the manager never receives a zone with other
        // values than the file's.
        pZone->m_fLoadedDistance = desc.m_fLoadDistance;
        pZone->m_fCacheInMargin = desc.m_fCacheInMargin;
        pZone->m_fCacheOutMargin = desc.m_fCacheOutMargin;
        VisZoneResourceManager::Instance().AddZone(pZone);
        // The callback is called without a test, so it must hold a function; an empty
        // std::function would throw here.
        onStep();
    }
}

std::vector<VisBaseEntity_cl*> VisSceneLoader::CreateShapes(const std::function<void()>& onStep) const
{
    // Runs parallel to m_shapes so that parent indices can be used directly; slots of non-entities
    // stay null. With an entity, a static mesh and a second entity it ends as entity, null,
    // entity, while the returned list holds just the two entities.
    std::vector<VisBaseEntity_cl*> created(m_shapes.size(), nullptr);
    std::vector<VisBaseEntity_cl*> entities;
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        const VisShapeDesc& shape = m_shapes[i];
        // The scene's element list keeps the static meshes and the other elements until the world
        // unloads.
        if (VisStaticMeshShape::Describes(shape)) {
            VisStaticMeshShape::Create(shape, m_sFile);
        } else if (const VisShapeClasses::CreateFunction pfnCreate =
                       VisShapeClasses::Find(shape.m_sClassName)) {
            pfnCreate(shape, m_sFile);
        } else {
            // The parent must come earlier in the list to be found. If its slot is null, because
            // it failed or is not an entity, the child is created without a parent.
            VisBaseEntity_cl* pParent =
                shape.m_iParentIndex >= 0 ? created[static_cast<size_t>(shape.m_iParentIndex)] : nullptr;
            created[i] = VisShapeLoader::CreateShape(shape, pParent, m_sFile);
            if (created[i])
                entities.push_back(created[i]);
        }
        // Also reached when a shape could not be created, so the progress still arrives at its
        // full count.
        onStep();
    }
    // Links wait until the loop is done, since one may join a shape to another that comes later in
    // the file.
    VisShapeLoader::MakeLinks(m_links, created);
    return entities;
}
