#include "game/population/AIManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"

#include <algorithm>
#include <tinyxml.h>

const VEventSet& AIManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged,
                                  &VisEngineEvents::OnUpdateSceneBegin};
    return events;
}

void AIManager::Init()
{
    RegisterEvents();
    LoadZoneNames();
}

void AIManager::DeInit()
{
    DeregisterEvents();
    m_AIZones.clear();
    m_ZoneNames.clear();
}

void AIManager::LoadZoneNames()
{
    m_ZoneNames.clear();
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, "Config\\AI.xml")) {
        VMessageLog::SystemMessage("AIManager - cannot open: %s", "Config\\AI.xml");
        return;
    }
    const TiXmlElement* zones = doc.RootElement() ? doc.RootElement()->FirstChildElement("zones") : nullptr;
    for (const TiXmlElement* zone = zones ? zones->FirstChildElement("zone") : nullptr; zone;
         zone = zone->NextSiblingElement("zone"))
        if (const char* name = zone->Attribute("name"))
            m_ZoneNames.emplace_back(name);
}

void AIManager::CollectAIZones()
{
    m_AIZones.clear();
    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    for (int i = 0; i < zones.GetZoneCount(); ++i)
        if (IsAIZone(zones.GetZone(i)))
            m_AIZones.push_back(zones.GetZone(i));
}

bool AIManager::IsAIZone(const VisZoneResource_cl* pZone) const
{
    if (!pZone)
        return false;
    const std::string name = VStringUtil::FileNameWithoutExtension(pZone->GetFileName());
    return std::find(m_ZoneNames.begin(), m_ZoneNames.end(), name) != m_ZoneNames.end();
}

void AIManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
