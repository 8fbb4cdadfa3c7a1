// What the tests of the sample city find in it by name or unique id once its world has loaded:
// the network's points (tools/make_path_network.py) and the traffic lights (tools/make_test_city.py).
#pragma once

#include "engine/core/VisEntityManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/TrafficController.h"

#include <algorithm>
#include <cstdint>

namespace SampleCity {

constexpr uint64_t CAR_LIGHT = 0x5000000000000001;
constexpr uint64_t WALK_LIGHT = 0x5000000000000002;

// Null when the network has no point of that name.
inline PathPoint* PointNamed(const char* szName)
{
    const auto& points = PathManager::Instance().m_Points;
    auto it =
        std::find_if(points.begin(), points.end(), [&](const PathPoint* p) { return p->m_szName == szName; });
    return it == points.end() ? nullptr : *it;
}

// Null when no light of the scene has that unique id.
inline TrafficController* Light(uint64_t iID)
{
    TrafficController* pLight = nullptr;
    VisEntityManager::Instance().ForEachEntity([&](VisBaseEntity_cl* pEntity) {
        if (auto* p = dynamic_cast<TrafficController*>(pEntity); p && p->GetUniqueID() == iID)
            pLight = p;
    });
    return pLight;
}

} // namespace SampleCity
