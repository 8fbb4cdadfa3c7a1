// Reads a ".vscene" file (docs/formats.md) in full before anything is created, then registers
// its zones and creates its global shapes for VisWorld. A file that is missing, not well-formed
// or without a `scene` root fails as a whole; problems inside single elements are warnings.
#pragma once

#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisShapeDesc.h"
#include "engine/core/VisZoneResource_cl.h"

#include <functional>
#include <string>
#include <vector>

class TiXmlElement;
class VisBaseEntity_cl;

class VisSceneLoader
{
public:
    explicit VisSceneLoader(const char* szSceneFile);

    // False with the reason, naming the file, in GetError.
    bool Read();
    const std::string& GetError() const { return m_sError; }

    // Zones plus shapes: one step each, for the loading progress.
    int GetStepCount() const { return static_cast<int>(m_zones.size() + m_shapes.size()); }
    // Adds the zones to the zone manager, not loaded; onStep after each.
    void RegisterZones(const std::function<void()>& onStep) const;
    // Creates the global shapes, entities, static mesh instances and the elements of the classes
    // in VisShapeClasses (mirrors); onStep after each. Returns the entities made.
    std::vector<VisBaseEntity_cl*> CreateShapes(const std::function<void()>& onStep) const;

private:
    struct ZoneDesc
    {
        std::string m_sFile;
        VisBoundingBox m_box;
        float m_fLoadDistance = VisZoneResource_cl::DEFAULT_LOAD_DISTANCE;
        float m_fCacheInMargin = VisZoneResource_cl::DEFAULT_CACHE_IN_MARGIN;
        float m_fCacheOutMargin = VisZoneResource_cl::DEFAULT_CACHE_OUT_MARGIN;
    };

    void ReadZones(const TiXmlElement* pRoot);
    bool ReadZone(const TiXmlElement* pZone, ZoneDesc& zone) const;

    std::string m_sFile;
    std::string m_sError;
    std::vector<ZoneDesc> m_zones;
    std::vector<VisShapeDesc> m_shapes;
    std::vector<VisLinkDesc> m_links;
};
