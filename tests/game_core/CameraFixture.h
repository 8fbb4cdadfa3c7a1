// Shared by the camera tests: a scene with entities and physics boxes but no running game, the
// input manager built with plain sensitivities, a fixed 1/60 s frame, and helpers that feed the
// mouse and keys to one camera frame. Everything is taken down again after each test.
#pragma once

#include "engine/base/VFileManager.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/Camera.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/ConversationManager.h"
#include "game/population/Player.h"
#include "game/ui/InterfaceManager.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

// One frame's input for a camera.
struct CameraInput
{
    float dx = 0.0f, dy = 0.0f, wheel = 0.0f;
};

// The game, input, timer, physics and entity managers are singletons that outlive a test, so SetUp
// puts them in a known state and TearDown undoes what the test added. A test places entities and
// boxes, creates its camera, steps it with Frame or Frames, and then checks the camera or the
// render context.
class CameraFixture : public ::testing::Test
{
protected:
    static constexpr float kUserFOV = 75.0f;

    void SetUp() override
    {
        m_savedFolder = Game().m_szSettingsFolder;
        Game().m_szSettingsFolder = m_dir.Path() + "\\";
        Game().m_iFlags = 0;
        VFileManager::Instance().RemoveAllDataDirectories();
        // Made up front because ProvideWorldConfig opens a file in this folder, and an output
        // stream does not create missing directories.
        std::filesystem::create_directories(m_dir / "data/Config");
        VFileManager::Instance().AddDataDirectory(m_dir / "data");
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        // Needs both data directories registered. The test's own folder holds no World.xml yet, so
        // the sample one is found.
        Game().m_World = ReadWorldConfig(); // the sample world's, as its scene load reads them
        VTimer::Instance().Reset();
        Devices().ResetDevices();
        InterfaceManager::Instance().m_bMenuOpen = false;
        ConversationManager::Instance().m_iCurrentConversation = ConversationManager::NO_CONVERSATION;
        Input().Init();
        Input().BuildActions();
        // Set after Init and BuildActions so that these are the last values written. A factor of 1
        // keeps the expected angles and distances easy to work out from the raw motion.
        Input().mouseSensitivityX = Input().mouseSensitivityY = Input().mouseSensitivityZ = 1.0f;
        g_pGameApp = new GameApp();
        // Differs from the 90 that ResetRenderContext sets, so a test that finds 75 in the render
        // context knows it was written there since.
        g_pGameApp->m_Settings.FOV = kUserFOV;
        ResetRenderContext();
    }

    void TearDown() override
    {
        // Done before RemoveAll, while the entity manager still holds the character that goes with
        // the player.
        delete Game().m_pPlayer; // removes the character
        Game().m_pPlayer = nullptr;
        Game().m_iFlags = 0;
        // Bodies go before the entities, since a box can carry a pointer to its owner.
        vPhysXModule::Instance().RemoveAllBodies();
        VisEntityManager::Instance().RemoveAll();
        // Carries out removals that were put off, so none are left for the next test.
        VisEntityManager::Instance().ProcessDeferredRemovals();
        Input().DeInit();
        Devices().ResetDevices();
        g_pGameApp = nullptr;
        ConversationManager::Instance().m_iCurrentConversation = ConversationManager::NO_CONVERSATION;
        VFileManager::Instance().RemoveAllDataDirectories();
        Game().m_szSettingsFolder = m_savedFolder;
        ResetRenderContext();
    }

    static GameManager& Game() { return GameManager::Instance(); }
    static InputManager& Input() { return InputManager::Instance(); }
    static VInputDeviceManager& Devices() { return VInputDeviceManager::Instance(); }
    static VisRenderContext_cl& RenderContext() { return VisRenderContext_cl::GetMainRenderContext(); }

    // Used before and after each test, because the main render context is shared and would
    // otherwise keep the last camera's position, rotation, field of view and clip planes.
    static void ResetRenderContext()
    {
        RenderContext().SetCameraPosition(0.0f, 0.0f, 0.0f);
        RenderContext().SetCameraRotation(VisMatrix3x3());
        RenderContext().SetFOV(90.0f);
        RenderContext().SetClipPlanes(5.0f, 32000.0f);
    }

    static VisBaseEntity_cl* CreateEntity(float x, float y, float z, float yaw = 0.0f)
    {
        const float position[3] = {x, y, z};
        VisBaseEntity_cl* pEntity = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", position);
        pEntity->SetOrientation(yaw, 0.0f, 0.0f);
        return pEntity;
    }

    // The player on foot with this character, so the pull-in can hide it.
    static void GivePlayerCharacter(VisBaseEntity_cl* pCharacter)
    {
        // Call this once per test: TearDown deletes only the player stored last. That also removes
        // the character, so the test must not delete it.
        Game().m_pPlayer = new Player();
        Game().m_pPlayer->m_pCharacter = pCharacter;
    }

    // Takes the centre and half sizes, so x = 100 with hx = 10 spans 90 to 110. The owner is
    // optional and ties the box to an object, such as the entity it stands for.
    static int AddBox(float x, float y, float z, float hx, float hy, float hz, void* pOwner = nullptr)
    {
        const float centre[3] = {x, y, z}, half[3] = {hx, hy, hz};
        return vPhysXModule::Instance().AddStaticBox(centre, half, VisMatrix3x3(), pOwner);
    }

    // A World.xml in the test's own data folder, ahead of the sample one, read as a scene load
    // reads it.
    void ProvideWorldConfig(const std::string& attributes) const
    {
        // The text goes into the element as it is, so it must be complete XML attributes with
        // their quotes. The stream is a temporary that closes at the end of this statement, so the
        // file is fully written before ReadWorldConfig opens it.
        std::ofstream(m_dir / "data/Config/World.xml") << "<root><string " << attributes << " /></root>\n";
        Game().m_World = ReadWorldConfig();
    }

    // One engine frame's input and time, then the camera's step.
    static void Frame(Camera& camera, const CameraInput& input = {})
    {
        Devices().GetMouse().AddMotion(input.dx, input.dy);
        Devices().GetMouse().AddWheel(input.wheel);
        // Comes after the motion is added, so that the camera sees it in this frame, and before
        // the camera's step, which also needs the new frame time.
        Devices().UpdateDevices();
        VTimer::Instance().Update();
        camera.Update();
    }
    // The same input is fed again in every frame, so dx = 10 over 3 frames adds up to 30. For a
    // single push followed by settling, call Frame with the input and then Frames without it.
    static void Frames(Camera& camera, int n, const CameraInput& input = {})
    {
        for (int i = 0; i < n; ++i)
            Frame(camera, input);
    }

    static void ExpectPosition(const Camera& camera, float x, float y, float z, float tolerance = 0.05f)
    {
        // The array has room for four values, but only the first three are compared.
        float p[4];
        camera.GetPosition(p);
        EXPECT_NEAR(p[0], x, tolerance);
        EXPECT_NEAR(p[1], y, tolerance);
        EXPECT_NEAR(p[2], z, tolerance);
    }
    // Compares almost exactly, to within float rounding, unlike ExpectPosition with its tolerance:
    // the render context should hold the camera's own position, not one near it.
    static void ExpectRenderCameraAt(const Camera& camera)
    {
        float p[4];
        camera.GetPosition(p);
        const float* r = RenderContext().GetCameraPosition();
        EXPECT_FLOAT_EQ(r[0], p[0]);
        EXPECT_FLOAT_EQ(r[1], p[1]);
        EXPECT_FLOAT_EQ(r[2], p[2]);
    }
    static float Yaw(const VisObject3D_cl* pObject) { return Euler(pObject, 0); }
    static float Pitch(const VisObject3D_cl* pObject) { return Euler(pObject, 1); }
    // Index 0 is yaw and 1 is pitch, the same order in which CreateEntity passes its angles to
    // SetOrientation.
    static float Euler(const VisObject3D_cl* pObject, int i)
    {
        float euler[3];
        pObject->GetOrientation(euler);
        return euler[i];
    }
    // False if any coordinate is NaN or infinite. Worth checking separately in degenerate cases,
    // where a division by a zero length could spoil the position.
    static bool IsFinite(const Camera& camera)
    {
        float p[4];
        camera.GetPosition(p);
        return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    }

    MessageCapture m_log;
    TempDir m_dir;
    // The settings folder in place before the test, put back by TearDown because the game manager
    // outlives the temporary directory.
    std::string m_savedFolder;
};
