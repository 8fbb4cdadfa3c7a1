/*
 * Registers the scene tests' entity and component types with the variables that scene data can set
 * on them, and gives the fixtures their set-up and clean-up. The test classes note each engine
 * call in public members, then hand over to an optional hook, so a test can both read the order of
 * calls and act in the middle of one. The fixtures work on engine singletons, so whatever a test
 * loads or creates there has to be undone in TearDown before the next one starts.
 */
#include "support/SceneTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VTypeVariables.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisionSceneManager_cl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

V_IMPLEMENT_TYPE(SceneTestEntity, VisBaseEntity_cl)
V_BEGIN_VARTABLE(SceneTestEntity)
V_VARIABLE(m_fSpeed, "0", "Speed")
V_VARIABLE(m_iCount, "0", "Count")
V_VARIABLE(m_bEnabled, "FALSE", "Enabled")
V_VARIABLE(m_sLabel, "", "Label")
V_VARIABLE(m_vOffset, "0,0,0", "Offset")
V_VARIABLE(m_Colour, "255,255,255,255", "Colour")
V_VARIABLE(m_iMask, "0", "Mask")
V_VARIABLE_ENUM(m_iStopType, "STOP_BUS,STOP_TROLLEY_BUS,STOP_STREETCAR", "STOP_BUS", "Stop type")
V_VARIABLE_SETTER("Route", String, SetRoute, "", "Route as line/variant")
V_END_VARTABLE(SceneTestEntity)

V_IMPLEMENT_TYPE(SceneTestBus, SceneTestEntity)
V_BEGIN_VARTABLE(SceneTestBus)
V_VARIABLE(m_iDoors, "2", "Doors")
V_END_VARTABLE(SceneTestBus)

V_IMPLEMENT_TYPE(SceneTestComponent, IVObjectComponent)
V_BEGIN_VARTABLE(SceneTestComponent)
V_VARIABLE(m_iLevel, "0", "Level")
V_END_VARTABLE(SceneTestComponent)

V_IMPLEMENT_TYPE(SceneTestFussyComponent, SceneTestComponent)

int SceneTestComponent::s_iDestroyed = 0;

void SceneTestEntity::InitFunction()
{
    // Shows whether the variable was already filled in when init ran; it stays at -1 until then.
    m_fSpeedAtInit = m_fSpeed;
}

void SceneTestEntity::ThinkFunction()
{
    ++m_iThinkCalls;
    if (m_pLog)
        m_pLog->push_back(std::string("think ") + GetObjectKey());
    // Runs last, so the hook already finds this call counted and logged.
    if (m_onThink)
        m_onThink(*this);
}

void SceneTestEntity::DeInitFunction()
{
    if (m_pLog)
        m_pLog->push_back(std::string("deinit ") + GetObjectKey());
    if (m_onDeInit)
        m_onDeInit(*this);
}

bool SceneTestEntity::SetRoute(const char* szText)
{
    // Empty text is refused and leaves the earlier route as it was; null must not be passed, as
    // the text is read at once.
    if (!*szText)
        return false;
    m_sRoute = szText;
    return true;
}

void SceneTestComponent::SetOwner(VisTypedEngineObject_cl* pOwner)
{
    IVObjectComponent::SetOwner(pOwner);
    m_owners.push_back(pOwner);
}

bool SceneTestFussyComponent::CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const
{
    // A null object is refused like one of a wrong type, and sError is written only on refusal.
    if (pObject && pObject->IsOfType(&SceneTestEntity::s_Type))
        return true;
    sError = "only on test entities";
    return false;
}

EventRecorder::EventRecorder(std::vector<VCallback*> events) : m_events(std::move(events))
{
    // Walks the member, since the parameter has been moved from by now. The events must outlive
    // the recorder, whose destructor uses them again.
    for (VCallback* pEvent : m_events)
        pEvent->RegisterCallback(this);
}

EventRecorder::~EventRecorder()
{
    for (VCallback* pEvent : m_events)
        pEvent->DeregisterCallback(this);
}

void EventRecorder::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    m_names.push_back(pData->m_pSender->GetName());
    // The name is stored first, so the hook finds its own event last in m_names.
    if (m_onEvent)
        m_onEvent(pData);
}

void SceneTest::SetUp()
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/scenes");
}

void SceneTest::TearDown()
{
    VisWorld::LoadWorld(nullptr);
    VisEntityManager& entities = VisEntityManager::Instance();
    entities.RemoveAll();
    entities.ProcessDeferredRemovals();
    // The next line uses GetSceneManager's result unchecked, so it relies on getting a manager
    // even after null was set.
    VisionSceneManager_cl::SetSceneManager(nullptr);
    VisionSceneManager_cl::GetSceneManager()->SetStreamingReference(nullptr);
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 0.0f);
}

int SceneTest::EntityCount()
{
    return VisEntityManager::Instance().GetEntityCount();
}

std::vector<std::string> SceneTest::EntityKeys()
{
    std::vector<std::string> keys;
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        keys.push_back(pEntity->GetObjectKey());
    return keys;
}

void SceneFilesTest::SetUp()
{
    SceneTest::SetUp();
    // The base set-up has already added the fixtures folder; starting afresh puts the test's own
    // folder ahead of it.
    VFileManager::Instance().RemoveAllDataDirectories();
    VFileManager::Instance().AddDataDirectory(m_dir.Path());
    VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/scenes");
}

void SceneFilesTest::Provide(const std::string& path, const std::string& text) const
{
    std::filesystem::create_directories(std::filesystem::path(m_dir / path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk when Provide
    // returns.
    std::ofstream(m_dir / path) << text;
}

VisZoneResource_cl* SceneFilesTest::Zone()
{
    return VisZoneResourceManager::Instance().GetZone(0);
}

int SceneFilesTest::WarningsWith(const std::string& part) const
{
    const auto& all = m_log.All();
    return int(std::count_if(all.begin(), all.end(), [&part](const VMessage& m) {
        return m.level == VMessageLevel::Warning && m.text.find(part) != std::string::npos;
    }));
}
