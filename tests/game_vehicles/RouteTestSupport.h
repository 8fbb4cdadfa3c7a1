// Route networks for the rail tests: the fixture networks of tests/fixtures/routes (written by
// tools/make_route_networks.py) and the sample data set on the data path, hand-made tracks, and
// a clean network cache and vehicle list around every test.
#pragma once

#include "engine/base/VFileManager.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/route/RouteSystem.h"
#include "support/MessageCapture.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

class RouteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VFileManager::Instance().RemoveAllDataDirectories();
        VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/routes");
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    }
    void TearDown() override
    {
        RouteSystem::DeleteAll();
        VehicleManager::Instance().m_LiveVehicles.clear();
        VFileManager::Instance().RemoveAllDataDirectories();
    }

    // A track of a hand-made network, appended to its list, with its neighbours.
    static RouteTrack* AddTrack(RouteSystem& system, std::initializer_list<glm::vec3> points,
                                int nextLeft = 0, int nextRight = 0, int prevLeft = 0, int prevRight = 0)
    {
        auto pTrack = std::make_unique<RouteTrack>();
        for (const glm::vec3& p : points)
            pTrack->points.emplace_back(p, 1.0f);
        pTrack->name = "T" + std::to_string(system.tracks.size() + 1);
        pTrack->nextLeft = nextLeft;
        pTrack->nextRight = nextRight;
        pTrack->prevLeft = prevLeft;
        pTrack->prevRight = prevRight;
        pTrack->system = &system;
        system.tracks.push_back(std::move(pTrack));
        return system.tracks.back().get();
    }

    MessageCapture m_log;
};
