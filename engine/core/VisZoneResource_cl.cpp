/*
 * Loads a zone either in one blocking call or in slices, and both ways share the same steps: read
 * the file, create shapes one at a time, then link them and raise the event. The cursor
 * m_iNextShape records how far a load has come, which lets EnsureLoaded take over a half-finished
 * pre-cache. Entities are held as raw pointers and must be reported through ForgetEntity when they
 * go, while mesh instances and scene elements are held by reference. Unloading resets the load but
 * keeps the parsed shapes for the next one.
 */
#include "engine/core/VisZoneResource_cl.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneElement_cl.h"
#include "engine/core/VisShapeClasses.h"
#include "engine/core/VisShapeLoader.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMeshShape.h"
#include "engine/core/VisZoneEventData.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr const char* kZoneRoot = "zone";

} // namespace

VisZoneResource_cl::VisZoneResource_cl(const char* szFileName, const VisBoundingBox& box)
    : m_sFileName(szFileName ? szFileName : ""), m_BoundingBox(box)
{
    // Quietly: a name that leaves the data folders is warned about once, when the zone is read.
    std::string why;
    // Tested once, here; a file that appears later does not change the answer, although ReadShapes
    // does its own test when it reads.
    m_bHasZoneData = !m_sFileName.empty() && VFileManager::Instance().DataFileExists(m_sFileName, &why);
}

VisZoneResource_cl::~VisZoneResource_cl()
{
    // Entities outlive a zone that is dropped without an unload: they just lose their zone.
    for (VisBaseEntity_cl* pEntity : m_entities)
        pEntity->m_pParentZone = nullptr;
}

void VisZoneResource_cl::SetExcluded(bool bExcluded)
{
    // Only the excluded bit changes: flags 1 become 9 when it is set, and 9 become 1 when it is
    // cleared.
    m_iFlags = bExcluded ? (m_iFlags | ZONE_FLAG_EXCLUDED) : (m_iFlags & ~ZONE_FLAG_EXCLUDED);
}

bool VisZoneResource_cl::EnsureLoaded()
{
    if (m_bLoaded)
        return true;
    // A load already under way is not restarted; the loop below goes on from the cursor, and does
    // nothing if all shapes were made.
    if (m_iLoadingState == LOADING_IDLE && !StartPreCache())
        return false;
    while (m_iNextShape < m_shapes.size())
        CreateNextShape();
    FinishLoading();
    return true;
}

void VisZoneResource_cl::EnsureUnloaded()
{
    // Taken out of the member first, so that a change to m_entities during the removals cannot
    // disturb the loop.
    const std::vector<VisBaseEntity_cl*> entities = std::move(m_entities);
    m_entities.clear();
    m_createdByShape.clear();
    // One batch: the entity list is compacted once, not once per entity.
    VisEntityManager& manager = VisEntityManager::Instance();
    manager.BeginFrame();
    for (VisBaseEntity_cl* pEntity : entities) {
        // Cut before the removal, because inside a frame the entity may live on until the frame
        // ends and must not point back to this zone.
        pEntity->m_pParentZone = nullptr;
        manager.RemoveEntity(pEntity);
    }
    manager.EndFrame();
    for (const VSmartPtr<VisStaticMeshInstance_cl>& pInstance : m_staticMeshes)
        pInstance->Dispose();
    m_staticMeshes.clear();
    for (const VSmartPtr<VisSceneElement_cl>& pElement : m_elements)
        pElement->Dispose();
    m_elements.clear();
    m_bLoaded = false;
    m_iLoadingState = LOADING_IDLE;
    m_iNextShape = 0;
}

bool VisZoneResource_cl::StartPreCache()
{
    // A zone loaded or loading counts as success, and its cursor is left where it is.
    if (IsInUse())
        return true;
    if (!ReadShapes())
        return false;
    // One slot per shape, so a child can find its parent's entity by shape index.
    m_createdByShape.assign(m_shapes.size(), nullptr);
    m_iNextShape = 0;
    m_iLoadingState = LOADING_IN_PROGRESS;
    return true;
}

bool VisZoneResource_cl::ContinueLoading(float)
{
    if (m_bLoaded)
        return true;
    if (m_iLoadingState == LOADING_FINISHING) {
        FinishLoading();
        return true;
    }
    if (m_iLoadingState != LOADING_IN_PROGRESS)
        return false;
    // With the default of 16, a zone of 40 shapes gets 16, 16 and 8 in three calls. The third
    // moves to the finishing state but still returns false; the fourth raises the event and
    // returns true. An empty zone needs two calls.
    for (int i = 0; i < m_iShapesPerContinue && m_iNextShape < m_shapes.size(); ++i)
        CreateNextShape();
    if (m_iNextShape == m_shapes.size())
        m_iLoadingState = LOADING_FINISHING;
    return false;
}

bool VisZoneResource_cl::PurgeCachedShapes()
{
    if (IsInUse() || !m_bShapesRead)
        return false;
    m_shapes.clear();
    // Clearing alone would keep the vector's capacity; this asks for the memory back.
    m_shapes.shrink_to_fit();
    m_links.clear();
    m_bShapesRead = false;
    return true;
}

bool VisZoneResource_cl::ReadShapes()
{
    if (m_bShapesRead)
        return true;
    std::string why;
    if (!VFileManager::Instance().DataFileExists(m_sFileName, &why)) {
        if (why.empty())
            VMessageLog::Warning("Zone file '%s' could not be opened", m_sFileName.c_str());
        else
            VMessageLog::Warning("Zone file '%s' is not read: %s", m_sFileName.c_str(), why.c_str());
        return false;
    }
    m_shapes.clear();
    m_links.clear();
    TiXmlDocument doc;
    if (!XMLHelper::LoadDataDocument(doc, m_sFileName, &why))
        VMessageLog::Warning("Zone file '%s' could not be read (%s); the zone stays empty",
                             m_sFileName.c_str(), why.c_str());
    else if (doc.RootElement()->ValueStr() != kZoneRoot)
        VMessageLog::Warning("Zone file '%s' has no '%s' root element; the zone stays empty",
                             m_sFileName.c_str(), kZoneRoot);
    else {
        VisShapeLoader::ReadShapes(doc.RootElement(), -1, m_shapes);
        VisShapeLoader::ReadLinks(doc.RootElement(), m_links);
    }
    // Set for an unreadable or wrongly rooted file as well, so it is not parsed and warned about
    // again on each load until the cache is purged. Only a file that fails the existence test
    // returns false and is tried anew.
    m_bShapesRead = true;
    return true;
}

void VisZoneResource_cl::CreateNextShape()
{
    const VisShapeDesc& shape = m_shapes[m_iNextShape];
    if (VisStaticMeshShape::Describes(shape)) {
        if (VisStaticMeshInstance_cl* pInstance = VisStaticMeshShape::Create(shape, m_sFileName))
            m_staticMeshes.emplace_back(pInstance);
        // The cursor moves on even when nothing was created, or the load would never end. The
        // shape's slot stays null, since it has no entity.
        ++m_iNextShape;
        return;
    }
    if (const VisShapeClasses::CreateFunction pfnCreate = VisShapeClasses::Find(shape.m_sClassName)) {
        if (VisSceneElement_cl* pElement = pfnCreate(shape, m_sFileName))
            m_elements.emplace_back(pElement);
        ++m_iNextShape;
        return;
    }
    // The parent must come earlier in the list, as its slot is null until it is created. A parent
    // that is a mesh or scene element, failed to be created or has been removed also gives null,
    // and the child is then created without one.
    VisBaseEntity_cl* pParent =
        shape.m_iParentIndex >= 0 ? m_createdByShape[static_cast<size_t>(shape.m_iParentIndex)] : nullptr;
    VisBaseEntity_cl* pEntity = VisShapeLoader::CreateShape(shape, pParent, m_sFileName);
    m_createdByShape[m_iNextShape++] = pEntity;
    if (!pEntity)
        return;
    pEntity->m_pParentZone = this;
    m_entities.push_back(pEntity);
}

void VisZoneResource_cl::FinishLoading()
{
    // The zone counts as loaded before the links are made and the event is raised, so a listener
    // that calls EnsureLoaded returns at once.
    m_iLoadingState = LOADING_IDLE;
    m_bLoaded = true;
    VisShapeLoader::MakeLinks(m_links, m_createdByShape);
    // The slots serve the links and parents of this load only, so they go once the links are made.
    m_createdByShape.clear();
    VisZoneEventData data(&VisEngineEvents::OnZoneLoaded, this);
    VisEngineEvents::OnZoneLoaded.TriggerCallbacks(&data);
}

void VisZoneResource_cl::ForgetEntity(VisBaseEntity_cl* pEntity)
{
    std::erase(m_entities, pEntity);
    // The slot is set to null and not erased, because later shapes and links find their entities
    // by index.
    std::replace(m_createdByShape.begin(), m_createdByShape.end(), pEntity,
                 static_cast<VisBaseEntity_cl*>(nullptr));
}
