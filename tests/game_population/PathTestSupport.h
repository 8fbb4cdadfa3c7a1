// Shared by the path-network tests: a fresh folder that holds the test's Config files and the
// network file where the game looks for it, and points placed by hand into a sector grid.
#pragma once

#include "engine/base/VArchive.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEntityManager.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/gameplay/ComponentManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/SectorManager.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class PathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedDirectory = VSystemFolders::GetCurrentDirectory();
        std::filesystem::create_directories(m_dir / "Bin");
        std::filesystem::create_directories(m_dir / "world/Config");
        VFileManager::Instance().AddDataDirectory(m_dir / "world");
        // "..\Data\..." is written from the program's folder, as the game runs from Bin.
        VSystemFolders::SetCurrentDirectory(m_dir / "Bin");
    }

    void TearDown() override
    {
        PathManager::ClearPoints(PathManager::Instance().m_Points);
        SectorManager::Instance().FreeGrid();
        VisEntityManager::Instance().RemoveAll();
        VSystemFolders::SetCurrentDirectory(m_savedDirectory);
    }

    void ProvideConfig(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_dir / ("world/Config/" + name)) << text;
    }
    void MakeNetworkFolder() const
    {
        std::filesystem::create_directories(m_dir / "Data/Routes/AIPathSystem");
    }
    std::string NetworkFile() const { return m_dir / "Data/Routes/AIPathSystem/PathSystem.pth"; }
    void ProvideNetwork(const std::string& bytes) const
    {
        MakeNetworkFolder();
        std::ofstream(NetworkFile(), std::ios::binary) << bytes;
    }

    // A grid of columns x rows sectors of 10000 units from the origin.
    static void BuildGrid(int iColumns, int iRows)
    {
        const float vMin[3] = {0, 0, -500};
        const float vMax[3] = {10000.0f * float(iColumns), 10000.0f * float(iRows), 500};
        SectorManager::Instance().BuildGrid(VisBoundingBox(vMin, vMax));
    }

    // A point of the manager's network, filed into its sector.
    static PathPoint* AddPoint(int iID, float x, float y, bool bCars = true)
    {
        auto* pPoint = new PathPoint;
        pPoint->m_iID = iID;
        pPoint->m_vPosition[0] = x;
        pPoint->m_vPosition[1] = y;
        pPoint->m_bCanBeUsedByCars = bCars;
        PathManager::Instance().m_Points.push_back(pPoint);
        return pPoint;
    }
    static void PlaceAll()
    {
        PathPoint::IDMap byID;
        for (PathPoint* pPoint : PathManager::Instance().m_Points)
            byID.emplace(pPoint->m_iID, pPoint);
        for (PathPoint* pPoint : PathManager::Instance().m_Points)
            pPoint->ResolveLinks(byID);
    }

    ScopedDataDirectories m_dataDirectories;
    MessageCapture m_log;
    TempDir m_dir;
    std::string m_savedDirectory;
};
