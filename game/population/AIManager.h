// Spawns and runs the AI agents: traffic, pedestrians, passengers. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

#include <string>
#include <vector>

class VEventSet;
class VisZoneResource_cl;

class AIManager : public Manager<AIManager>
{
public:
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The streaming zones named under "zones" in Config\AI.xml.
    void CollectAIZones();
    bool IsAIZone(const VisZoneResource_cl* pZone) const;
    const std::vector<VisZoneResource_cl*>& GetAIZones() const { return m_AIZones; }

private:
    void LoadZoneNames();

    std::vector<std::string> m_ZoneNames;
    std::vector<VisZoneResource_cl*> m_AIZones;
};
