// Shared by the scene tests: the entity and component classes the scene fixtures name, a
// recorder of engine events, and a fixture that reads tests/fixtures/scenes and leaves no
// world, entity or scene manager behind.
#pragma once

#include "engine/core/IVObjectComponent.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An entity with one variable of every kind; it logs its init, think and de-init calls.
class SceneTestEntity : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(SceneTestEntity)
    V_DECLARE_VARTABLE

public:
    void InitFunction() override;
    void ThinkFunction() override;
    void DeInitFunction() override;
    bool SetRoute(const char* szText);

    float m_fSpeed = 0.0f;
    int m_iCount = 0;
    bool m_bEnabled = false;
    std::string m_sLabel;
    float m_vOffset[3] = {0, 0, 0};
    VColorRef m_Colour;
    uint32_t m_iMask = 0;
    int m_iStopType = 0;
    std::string m_sRoute;

    float m_fSpeedAtInit = -1.0f;
    int m_iThinkCalls = 0;
    std::function<void(SceneTestEntity&)> m_onThink;
    std::function<void(SceneTestEntity&)> m_onDeInit;
    std::vector<std::string>* m_pLog = nullptr; // "think <key>", "deinit <key>"
};

// Adds one variable to the entity's, to show that derived classes see their bases' tables.
class SceneTestBus : public SceneTestEntity
{
    V_DECLARE_TYPE(SceneTestBus)
    V_DECLARE_VARTABLE

public:
    int m_iDoors = 2;
};

// A component that records every owner it is given.
class SceneTestComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(SceneTestComponent)
    V_DECLARE_VARTABLE

public:
    explicit SceneTestComponent(const char* szID = nullptr) : IVObjectComponent(szID) {}
    void SetOwner(VisTypedEngineObject_cl* pOwner) override;

    int m_iLevel = 0;
    std::vector<VisTypedEngineObject_cl*> m_owners;
    static int s_iDestroyed;

protected:
    ~SceneTestComponent() override { ++s_iDestroyed; }
};

// A component that lives only on SceneTestEntity objects.
class SceneTestFussyComponent : public SceneTestComponent
{
    V_DECLARE_TYPE(SceneTestFussyComponent)

public:
    bool CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const override;
};

// The names of the given events in the order they were raised.
class EventRecorder : public IVisCallbackHandler_cl
{
public:
    explicit EventRecorder(std::vector<VCallback*> events);
    ~EventRecorder() override;
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    std::vector<std::string> m_names;
    std::function<void(IVisCallbackDataObject_cl*)> m_onEvent;

private:
    std::vector<VCallback*> m_events;
};

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static int EntityCount();
    // Object keys of the live entities, in creation order.
    static std::vector<std::string> EntityKeys();

    MessageCapture m_log;
    ScopedDataDirectories m_directories;
};

class VisZoneResource_cl;

// A scene test with files of its own, written by Provide, found before tests/fixtures/scenes.
class SceneFilesTest : public SceneTest
{
protected:
    void SetUp() override;
    void Provide(const std::string& path, const std::string& text) const;
    // The loaded scene's first zone.
    static VisZoneResource_cl* Zone();
    // The warnings whose text holds the part.
    int WarningsWith(const std::string& part) const;

    TempDir m_dir;
};
