// Shared by the weather tests: the weather manager brought up on its own against one folder of
// tests/fixtures/weather (with test sounds beside it), a player to hear the rain, meshes and
// lights made by key, and an engine left as it was found.
#pragma once

#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/VCompiledEffect.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisSky_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VSunGlareManager.h"
#include "engine/effects/VTimeOfDay.h"
#include "engine/sound/VSoundManager.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/population/Player.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A time as the game reaches it: a start, then one clock step per game minute.
inline float AfterSteps(float fStart, int iMinutes)
{
    for (int i = 0; i < iMinutes; ++i)
        fStart += WeatherManager::GAME_MINUTE;
    return fStart;
}

class WeatherTest : public ::testing::Test
{
protected:
    static constexpr unsigned SEED = 1234;
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        VTimer::Instance().Reset();
        VRandom::Seed(SEED);
        std::filesystem::create_directories(m_sounds / "Sounds/Weather");
        for (const char* name :
             {"Rain", "RainInsideVehicle", "RainInsideAppartement", "Storm", "StormIndoor"})
            WriteTestWav(m_sounds / ("Sounds/Weather/" + std::string(name) + ".wav"), 0.5f);
        UseFixture("valid");
        m_savedShadowRange = VDeferredRenderer::GetRendererNode().GetShadowRange();
        m_spSavedTimeOfDay = VDeferredRenderer::GetRendererNode().GetTimeOfDay();
        VDeferredRenderer::GetRendererNode().GetGlow()->GetGlowParameters(m_vSavedGlow);
        VSoundManager::Instance().PauseAllGroups(false);
        VSoundManager::Instance().SetGroupVolume(VSoundManager::GROUP_AMBIENT, 1.0f);
        Weather().Init();
    }

    void TearDown() override
    {
        Weather().DeInit();
        GameManager::Instance().m_pPlayer = nullptr;
        GameManager::Instance().m_iFlags = 0;
        ObjectiveManager::Instance().m_Missions.clear();
        VisSceneElementManager::Instance().RemoveAll();
        VisStaticMesh_cl::PurgeUnusedMeshes();
        VDeferredRenderer& node = VDeferredRenderer::GetRendererNode();
        VDeferredRenderer::SetDeferredRenderingEnabled(true);
        node.SetTimeOfDay(m_spSavedTimeOfDay.GetPtr());
        node.SetShadowRange(m_savedShadowRange);
        node.GetGlow()->SetGlowParameters(m_vSavedGlow);
        VSunGlareManager::Instance().RemoveAllGlares();
        VisSky_cl::SetActiveSky(nullptr);
        VSoundManager::Instance().PauseAllGroups(false);
    }

    static WeatherManager& Weather() { return WeatherManager::Instance(); }

    // The fixture's folder first, then the test sounds and meshes; nothing of the data set.
    void UseFixture(const std::string& name)
    {
        VFileManager& files = VFileManager::Instance();
        files.RemoveAllDataDirectories();
        if (!name.empty())
            files.AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/weather/" + name);
        files.AddDataDirectory(m_sounds.Path());
    }

    // A frame of the engine's timer, then the weather's step as the frame gives it.
    void RunFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            VTimer::Instance().Update();
            Weather().Update();
        }
    }

    void GivePlayer() { GameManager::Instance().m_pPlayer = &m_player; }

    // A mesh in the scene with the key, drawn with one surface whose technique has the effect
    // (and its passes the pass effect, when given).
    VisStaticMeshInstance_cl* MakeMesh(const char* szKey, const char* szEffect,
                                       const char* szPassEffect = nullptr)
    {
        // A file of its own, so that no two test meshes share a surface.
        const std::string file = "Mesh" + std::to_string(++m_iMeshes) + ".model";
        std::ofstream(m_sounds / file) << "model";
        VisStaticMesh_cl* mesh = VisStaticMesh_cl::LoadStaticMeshFile(file.c_str());
        auto* technique = new VCompiledTechnique(new VCompiledEffect(szEffect, "", 0), 0);
        technique->AddPass(
            new VCompiledShaderPass(new VCompiledEffect(szPassEffect ? szPassEffect : szEffect, "", 0)));
        technique->AddPass(
            new VCompiledShaderPass(new VCompiledEffect(szPassEffect ? szPassEffect : szEffect, "", 0)));
        mesh->AddSubmesh(new VisSurface_cl("Surface", technique));
        const float origin[3] = {0, 0, 0};
        VisStaticMeshInstance_cl* instance = mesh->CreateInstance(VisMatrix3x3(), origin);
        instance->SetObjectKey(szKey);
        return instance;
    }

    // The value a pass of the mesh's surface holds, or NaN when the parameter is not set.
    static float PassValue(VisStaticMeshInstance_cl* pMesh, const char* szName, int iPass = 0,
                           int iComponent = 0)
    {
        VisSurface_cl* surface = pMesh->GetMesh()->GetSubmeshSurface(0);
        float value[4];
        if (!surface->GetTechnique()->GetPass(iPass)->GetParameter(szName, value))
            return NAN;
        return value[iComponent];
    }

    VisLightSource_cl* MakeLight(const char* szKey, float fMultiplier = 1.0f)
    {
        auto* light = VisSceneElementManager::Instance().Create<VisLightSource_cl>(
            VisLightSource_cl::TYPE_POINT, fMultiplier);
        light->SetObjectKey(szKey);
        light->SetFlag_CastShadows(true, true);
        return light;
    }

    ScopedDataDirectories m_directories;
    TempDir m_sounds;
    // Made before the capture: what the player says of the fixture's data is not the weather's.
    Player m_player;
    MessageCapture m_log;
    int m_iMeshes = 0;
    float m_savedShadowRange = 0.0f;
    float m_vSavedGlow[3] = {0, 0, 0};
    VSmartPtr<VTimeOfDay> m_spSavedTimeOfDay;
};
