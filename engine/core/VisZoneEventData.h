// Data of the zone-loaded event (VisEngineEvents::OnZoneLoaded): the zone whose load finished,
// by a blocking load or the last step of an asynchronous one.
#pragma once

#include "engine/base/VCallback.h"

class VisZoneResource_cl;

class VisZoneEventData : public IVisCallbackDataObject_cl
{
public:
    VisZoneEventData(VCallback* pSender, VisZoneResource_cl* pZone)
        : IVisCallbackDataObject_cl(pSender), m_pZone(pZone)
    {
    }
    VisZoneResource_cl* m_pZone;
};
