#include "game/gameplay/BusStopProperty.h"

#include "engine/base/VArchive.h"

namespace {
constexpr int kFirstVersionWithStopType = 2;
}

void BusStopProperty::Serialize(VArchive& ar)
{
    int version = RECORD_VERSION;
    ar.Exchange(version).Exchange(m_iWaypointID);
    if (version >= kFirstVersionWithStopType)
        ar.Exchange(m_iStopType);
}
