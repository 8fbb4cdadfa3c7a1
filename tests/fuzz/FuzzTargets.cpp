// The fuzz targets: one per reader of files that players and modders hand the game. Every target
// is this file built with SOLVARA_FUZZ_TARGET set to the name of one row of the table below; the
// input is put where the reader looks for its file (a data folder of the process's own) and the
// reader is run on it as the game runs it. Readers that save check that a save reads back.
#include "engine/backend/VBackendChoice.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/VZipDataDirectory.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VTransitionTable.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisAnimSequence_cl.h"
#include "engine/core/VisCollisionToolkit_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"
#include "engine/effects/VisParticleGroupManager_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VFontManager.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VGUIResources.h"
#include "engine/gui/VisFont_cl.h"
#include "engine/sound/VSoundResource.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/core/prefab/PrefabLoader.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/RewardManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Sunglass.h"
#include "game/population/AIManager.h"
#include "game/population/Passenger.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/TrafficManager.h"
#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/route/RouteCursor.h"
#include "game/vehicles/route/RouteSystem.h"

#include <tinyxml.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#ifndef SOLVARA_FUZZ_TARGET
#error "SOLVARA_FUZZ_TARGET names the reader this target runs"
#endif

namespace {

namespace fs = std::filesystem;

// Where this process puts its inputs; it is the only data directory, and the settings folder.
const std::string& DataFolder()
{
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "solvara-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : "");
    }();
    return folder;
}

std::string OnDisk(std::string_view dataPath)
{
    return DataFolder() + "/" + VFileManager::ToNativePath(dataPath);
}

void Put(std::string_view dataPath, std::string_view bytes)
{
    const fs::path path = OnDisk(dataPath);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBack(std::string_view dataPath)
{
    std::ifstream in(OnDisk(dataPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A broken promise of a reader is a finding like a crash: libFuzzer keeps the input.
void Require(bool bHolds, const char* szWhat)
{
    if (bHolds)
        return;
    std::fprintf(stderr, "fuzz target %s: %s\n", SOLVARA_FUZZ_TARGET, szWhat);
    std::abort();
}

void RemoveEverythingMade()
{
    VisWorld::LoadWorld(nullptr);
    VisEntityManager::Instance().RemoveAll();
    VisEntityManager::Instance().ProcessDeferredRemovals();
    VisSceneElementManager::Instance().RemoveAll();
    VisStaticMesh_cl::PurgeUnusedMeshes();
    VisModel_cl::PurgeUnusedModels();
    VisParticleGroupManager_cl::GlobalManager().PurgeUnusedFiles();
}

// Loading a file, saving it and loading that save again must save the same text again: a save
// that does not read back loses the player's file.
template <class LoadAndSave> void RequireSaveReadsBack(const char* szFile, LoadAndSave loadAndSave)
{
    loadAndSave();
    const std::string once = ReadBack(szFile);
    loadAndSave();
    Require(ReadBack(szFile) == once, "a saved file does not read back as it was saved");
}

void ReadSettings(std::string_view)
{
    RequireSaveReadsBack("Settings.xml", [] {
        VSmartPtr<GameApp> spApp = new GameApp();
        spApp->LoadSettings();
        spApp->SaveSettings();
    });
}

void ReadBindings(std::string_view)
{
    RequireSaveReadsBack("Input.xml", [] {
        InputManager& input = InputManager::Instance();
        input.Init();
        input.BuildActions();
        input.LoadBindings();
        input.SaveBindings();
        input.DeInit();
    });
}

void ReadGameConfig(std::string_view)
{
    GameManager::Instance().ReadGameConfig();
}

void ReadWorldConfig(std::string_view)
{
    VSmartPtr<GameApp> spApp = new GameApp();
    g_pGameApp = spApp.GetPtr();
    GameManager::Instance().m_World = ::ReadWorldConfig();
    GameManager::Instance().ApplyWorldZones();
    GameManager::Instance().ApplyWorldGraphics();
    g_pGameApp = nullptr;
}

void ReadRenderModes(std::string_view)
{
    GameManager::Instance().LoadRenderModes();
}

void ReadWeatherConfig(std::string_view)
{
    VSmartPtr<GameApp> spApp = new GameApp();
    g_pGameApp = spApp.GetPtr();
    spApp->m_Settings.ParticleDetail = 1.0f;
    WeatherManager& weather = WeatherManager::Instance();
    weather.LoadWeatherConfig();
    weather.CreateRainParticles();
    weather.ResetSceneState();
    g_pGameApp = nullptr;
}

void ReadLightConfig(std::string_view)
{
    WeatherManager::Instance().LoadLightConfig();
}

// The AI manager reads every key and list; the same file gives the sector grid its sizes: a grid over a city
// of 2.5 km a side, its square of active sectors moved across it.
void ReadAIConfig(std::string_view)
{
    AIManager& ai = AIManager::Instance();
    ai.Init();
    ai.CollectAIZones();
    // The limits by day and by night, and a second of scheduling, from whatever the file gave.
    for (const float time : {0.5f, 0.9f}) {
        WeatherManager::Instance().m_fTimeOfDay = time;
        ai.UpdateDensity();
        for (int kind = 1; kind <= AIManager::KIND_COUNT; ++kind)
            ai.GetLimit(kind);
    }
    for (int frame = 0; frame < 61; ++frame)
        ai.ScheduleUpdates(1.0f / 60.0f);
    ai.DeInit();
    const float vMin[3] = {-125000, -125000, -1000}, vMax[3] = {125000, 125000, 1000};
    SectorManager& sectors = SectorManager::Instance();
    sectors.BuildGrid(VisBoundingBox(vMin, vMax));
    for (const float x : {-125000.0f, 0.0f, 124000.0f}) {
        const float camera[3] = {x, x, 0};
        sectors.UpdateActiveSectors(camera);
    }
    sectors.FreeGrid();
}

// A rail vehicle placed where the route starts and driven forwards and back again, as far as the
// network lets it.
void DriveRoute(RouteSystem& system, const RouteLine& line, int route)
{
    constexpr float STEP = 250.0f;
    constexpr int STEPS = 40;
    RouteCursor cursor;
    cursor.Init(system.GetTrack(line.startTrack[route]), &system, system.GetTrack(line.nextTrack[route]),
                line.startPoint[route]);
    for (int i = 0; i < STEPS; ++i)
        cursor.Advance(STEP);
    cursor.SetDirection(-1);
    for (int i = 0; i < STEPS; ++i)
        cursor.Advance(-STEP);
}

// A route network read, read again, its lines' switch positions set as a spawn does, and every
// route driven.
void ReadRouteNetwork(const char* szPath)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad(szPath);
    pSystem->Load();
    for (const auto& pLine : pSystem->lines)
        for (int route = 0; route < RouteLine::ROUTE_COUNT; ++route) {
            pLine->ApplySwitchStates(route);
            DriveRoute(*pSystem, *pLine, route);
        }
    RouteSystem::DeleteAll();
}

void ReadRouteFile(std::string_view)
{
    ReadRouteNetwork("Routes\\Fuzz.xml");
}

// The input is the point file of a fixture network.
void ReadRoutePoints(std::string_view)
{
    ReadRouteNetwork("FuzzPoints.xml");
}

// Every key the table holds, asked for as each kind of value.
void ReadStringTable(std::string_view)
{
    TiXmlDocument doc;
    StringTable::Load("Strings\\GameStrings.xml", doc);
    const TiXmlElement* pRoot = doc.RootElement();
    const TiXmlElement* pStrings = pRoot ? pRoot->FirstChildElement("string") : nullptr;
    for (const TiXmlAttribute* a = pStrings ? pStrings->FirstAttribute() : nullptr; a; a = a->Next()) {
        StringTable::GetString(doc, a->Name());
        StringTable::GetInt(doc, a->Name());
        StringTable::GetFloat(doc, a->Name());
    }
}

void ReadScene(std::string_view)
{
    VisWorld::LoadWorld("Fuzz.vscene");
    RemoveEverythingMade();
}

void ReadZone(std::string_view)
{
    const float vMin[3] = {-1e5f, -1e5f, -1e5f}, vMax[3] = {1e5f, 1e5f, 1e5f};
    VSmartPtr<VisZoneResource_cl> spZone =
        new VisZoneResource_cl("Zones\\Fuzz.vzone", VisBoundingBox(vMin, vMax));
    spZone->EnsureLoaded();
    spZone = nullptr;
    RemoveEverythingMade();
}

void ReadPrefab(std::string_view)
{
    {
        PrefabLoader loader;
        loader.Load("Fuzz.prefab");
    }
    RemoveEverythingMade();
}

void ReadParticleEffect(std::string_view)
{
    VSmartPtr<VisParticleEffectFile_cl> spFile = VisParticleEffectFile_cl::ReadFile("Fuzz.xml");
}

void ReadFontFile(std::string_view)
{
    VFontManager fonts;
    fonts.LoadFont("GUI\\Fonts\\Fuzz.fnt");
}

// A layout may name any of the game's dialog classes, and those are only made while the game runs.
void ReadDialogLayout(std::string_view)
{
    VSmartPtr<GameApp> spApp = new GameApp();
    g_pGameApp = spApp.GetPtr();
    {
        VSmartPtr<VDialog> spDialog = VGUIManager::GlobalManager().CreateDialogInstance("Fuzz.xml", nullptr);
    }
    g_pGameApp = nullptr;
}

void ReadMenuSystem(std::string_view)
{
    VGUIResources resources;
    resources.Load("MenuSystem.xml");
}

void ReadTrueType(std::string_view bytes)
{
    VSmartPtr<VisFont_cl> spFont = new VisFont_cl("Fuzz", 22);
    spFont->InitFromTrueType(std::string(bytes));
}

// Also as a static mesh the player walks on: each surface's ground material read and each
// submesh traced down through the middle of the mesh, as his ground trace does.
void ReadModel(std::string_view)
{
    VisModel_cl::LoadModelFile("Fuzz.model");
    if (VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile("Fuzz.model")) {
        const float origin[3] = {0, 0, 0};
        VisStaticMeshInstance_cl* pInstance = pMesh->CreateInstance(VisMatrix3x3(), origin);
        const VisBoundingBox& box = pMesh->GetBoundingBox();
        const float x = box.IsValid() ? (box.min[0] + box.max[0]) / 2 : 0.0f;
        const float y = box.IsValid() ? (box.min[1] + box.max[1]) / 2 : 0.0f;
        const float above[3] = {x, y, box.IsValid() ? box.max[2] + 2 : 2},
                    below[3] = {x, y, box.IsValid() ? box.min[2] - 100 : -100};
        for (int i = 0; i < pInstance->GetSubmeshInstanceCount(); ++i) {
            const VisStaticSubmeshInstance_cl& submesh = *pInstance->GetSubmeshInstance(i);
            if (const VisSurface_cl* pSurface = submesh.GetSurface())
                Require(pSurface->GetUserData("CollisionMaterial").size() <=
                            VisModel_cl::MAX_USER_DATA_LENGTH,
                        "a ground material longer than the limit");
            float fDistance = 0.0f;
            VisCollisionToolkit_cl::TraceLineSubmesh(above, below, submesh, fDistance);
        }
    }
    RemoveEverythingMade();
}

// Every animation of the model played as a door plays its own, forwards over its length and back,
// the nodes posed at each step; and each sampled directly before, inside and past its keys.
void PlayAnimations(std::string_view)
{
    VSmartPtr<VisModel_cl> spModel = VisModel_cl::LoadModelFile("Fuzz.model");
    constexpr int STEPS = 16;
    std::vector<glm::mat4> worlds;
    for (const VisAnimSequence_cl& sequence : spModel->GetSequences()) {
        std::vector<VisAnimSequence_cl::NodePose> poses;
        spModel->GetRestPose(poses);
        std::vector<glm::vec3> weights(poses.size(), glm::vec3(0.0f));
        for (const float fTime : {-1.0f, 0.0f, sequence.GetLength() / 3, sequence.GetLength(), 1e30f})
            sequence.Apply(fTime, 1.0f, spModel->GetRootNode(), poses, weights);
        VSmartPtr<VisAnimConfig_cl> spConfig = new VisAnimConfig_cl;
        auto* pControl =
            new VisVertexAnimControl_cl(*spModel, sequence, VisVertexAnimControl_cl::FLAGS_NONE, 1.0f, 1.0f);
        spConfig->AddControl(pControl);
        for (const float fSpeed : {1.0f, -1.0f}) {
            pControl->SetSpeed(fSpeed);
            pControl->Play();
            for (int i = 0; i <= STEPS; ++i) {
                spConfig->Advance(sequence.GetLength() / STEPS);
                spConfig->ComputeNodeWorlds(*spModel, worlds);
            }
        }
    }
    spModel = nullptr;
    RemoveEverythingMade();
}

// The vehicle types of every list, each definition the list names read, and every type looked
// up again by its name as the entity loader does.
void ReadVehicleTypes(std::string_view)
{
    VehicleManager vehicles;
    vehicles.Init();
    for (int kind = 0; kind < VehicleManager::PLAYER_KIND_COUNT; ++kind)
        for (const auto& pType : vehicles.m_PlayerTypes[size_t(kind)])
            Require(vehicles.FindPlayerVehicleType(kind, pType->name.c_str()) != nullptr,
                    "a player type is lost");
    for (int kind = 0; kind < VehicleManager::AI_KIND_COUNT; ++kind)
        for (const auto& pType : vehicles.m_AITypes[size_t(kind)])
            vehicles.FindAIVehicleType(kind, pType->name.c_str());
    vehicles.DeInit();
}

// The IBIS catalogue and its texts, read as the vehicle manager starts, every text asked for by
// each message's code.
void ReadIBISFiles(std::string_view)
{
    VehicleManager vehicles;
    vehicles.Init();
    const TiXmlElement* pRoot = vehicles.m_pIBISStrings->RootElement();
    const TiXmlElement* pStrings = pRoot ? pRoot->FirstChildElement("string") : nullptr;
    for (const TiXmlAttribute* a = pStrings ? pStrings->FirstAttribute() : nullptr; a; a = a->Next())
        StringTable::GetString(*vehicles.m_pIBISStrings, a->Name());
    for (const auto& pMessage : vehicles.m_IBISMessages)
        StringTable::GetString(*vehicles.m_pIBISStrings, std::to_string(pMessage->code).c_str());
    vehicles.DeInit();
}

// The traffic lights' clock made from the file and run for ten minutes of game time in frames of
// a tenth of a second, a long frame now and then, each phase asked for as the lights do.
void ReadTrafficConfig(std::string_view)
{
    TrafficManager& traffic = TrafficManager::Instance();
    traffic.LoadConfig();
    constexpr int FRAMES = 6000;
    for (int i = 0; i < FRAMES; ++i) {
        traffic.AdvancePhases(i % 1000 == 999 ? 30.0f : 0.1f);
        for (int iPhase = 0; iPhase < TrafficManager::PHASE_COUNT; ++iPhase)
            traffic.IsPhaseActive(iPhase);
    }
    traffic.FreePhases();
}

// Every entry libzip lists, read through the data directory as the file manager would.
void ReadArchive(std::string_view)
{
    const std::string path = OnDisk("Fuzz.zip");
    const std::unique_ptr<VZipDataDirectory> directory = VZipDataDirectory::Open(path);
    zip_t* archive = directory ? zip_open(path.c_str(), ZIP_RDONLY, nullptr) : nullptr;
    if (!archive)
        return;
    constexpr zip_int64_t MOST_ENTRIES_READ = 64;
    const zip_int64_t count = std::min(zip_get_num_entries(archive, 0), MOST_ENTRIES_READ);
    std::string contents;
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* szName = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            directory->ReadFile(szName, contents, VFileManager::MAX_FILE_BYTES, nullptr);
    zip_discard(archive);
}

// The same file through all three definition readers, each loaded, unloaded and loaded again as the
// console's reload does. A trailer naming "Fuzz.xml" is the file itself.
void ReadVehicleDefinition(std::string_view)
{
    auto reload = [](VehicleBaseData&& data) {
        data.Load();
        data.Unload();
        data.Load();
    };
    reload(VehicleData("Fuzz.xml"));
    reload(StreetCarData("Fuzz.xml"));
    reload(CableCarData("Fuzz.xml"));
}

// The network read into a grid of 4 x 4 sectors, as the game runs from its program folder, and
// every sector asked for a point of each kind, the nearest one to its centre and a walk on from it.
void ReadPathNetwork(std::string_view)
{
    // The network's name climbs out of the program's folder; libFuzzer reads its seeds by paths
    // relative to the folder it started in, so that folder comes back after the read.
    const std::string started = VSystemFolders::GetCurrentDirectory();
    fs::create_directories(DataFolder() + "/Bin");
    VSystemFolders::SetCurrentDirectory(DataFolder() + "/Bin");
    const float vMin[3] = {-20000, -20000, -1000}, vMax[3] = {20000, 20000, 1000};
    SectorManager& sectors = SectorManager::Instance();
    sectors.BuildGrid(VisBoundingBox(vMin, vMax));
    PathManager& paths = PathManager::Instance();
    paths.LoadPathSystem();
    for (int iSector = 0; iSector < sectors.GetSectorCount(); ++iSector) {
        const Sector* pSector = sectors.GetSector(iSector);
        const float centre[3] = {(pSector->m_vBoxMin[0] + pSector->m_vBoxMax[0]) / 2,
                                 (pSector->m_vBoxMin[1] + pSector->m_vBoxMax[1]) / 2, 0};
        for (int iKind = PathPoint::KIND_ANY; iKind <= PathPoint::KIND_CABLE_CAR; ++iKind) {
            const PathPoint* pPoint = PathManager::GetRandomPoint(iKind, iSector);
            for (int iStep = 0; pPoint && iStep < 16; ++iStep)
                pPoint = PathManager::ChooseNextPoint(pPoint, iKind);
            PathManager::FindNearestPoint(iSector, iKind, centre);
        }
        PathManager::FindBusAccessPoint(PathManager::FindNearestBusStopPoint(centre, iSector));
        PathManager::FindNearestBusExitPoint(centre, iSector);
    }
    PathManager::ClearPoints(paths.m_Points);
    sectors.FreeGrid();
    VSystemFolders::SetCurrentDirectory(started);
}

void ReadSaveGame(std::string_view)
{
    RequireSaveReadsBack("Saves\\Fuzz.sav", [] {
        GameStateManager& states = GameStateManager::Instance();
        if (states.LoadGame("Saves\\Fuzz.sav"))
            states.SaveGame(OnDisk("Saves\\Fuzz.sav").c_str());
    });
    delete GameStateManager::Instance().m_pGameState;
    GameStateManager::Instance().m_pGameState = nullptr;
}

void ReadGameVariables(std::string_view)
{
    const GameState state(false);
    for (const auto& pVariable : state.m_Variables)
        Variable::FormatDebugLine(pVariable.get());
}

// The side missions a world gets, with their texts and pay.
void ReadMissionTexts(std::string_view)
{
    ObjectiveManager::Instance().CreateSideMissions();
    ObjectiveManager::Instance().Reset();
}

// A timetable as the objective manager reads it at scene load, over a network of three stops
// (waypoint ids 1 to 3), then run as a mission would run it: started, a frame at each stop and
// between them, and ended.
void ReadSchedule(std::string_view)
{
    static PathPoint points[3];
    static BusStopProperty stops[3];
    std::vector<BusStopProperty*>& listed = ComponentManager::Instance().m_BusStops;
    listed.clear();
    for (int i = 0; i < 3; ++i) {
        points[i].m_vPosition[0] = 10000.0f * float(i);
        stops[i].m_pPathPoint = &points[i];
        stops[i].m_iWaypointID = i + 1;
        listed.push_back(&stops[i]);
    }
    ObjectiveManager& objectives = ObjectiveManager::Instance();
    objectives.AddScheduleMission("Strings\\Schedules\\Bus\\Fuzz.sch");
    for (const auto& pMission : objectives.m_Missions) {
        Schedule& schedule = *pMission->m_pSchedule;
        int iFirst = 0;
        pMission->Start(&iFirst);
        for (int iFrame = 0; iFrame < 8; ++iFrame) {
            for (int i = 0; i < 3; ++i)
                stops[i].m_bInRange = iFrame % 2 == 0 && i == iFrame / 2 % 3;
            WeatherManager::Instance().m_fTimeOfDay = float(iFrame) / 8.0f;
            schedule.Update();
        }
        schedule.GetCurrentWaypoint();
        schedule.GetTotalTravelTime();
        schedule.GetNextStartTime();
        schedule.FindNextSchedule();
        pMission->End();
    }
    objectives.Reset();
    listed.clear();
}

// The unlockable vehicles a world gets, looked up as the depot and the show rooms look them up.
void ReadRewardObjects(std::string_view)
{
    RewardManager& rewards = RewardManager::Instance();
    rewards.LoadRewardObjects();
    for (const auto& pObject : rewards.m_RewardObjects)
        rewards.FindRewardObjectByPrefab(pObject->m_szPrefab.c_str());
    rewards.m_RewardObjects.clear();
}

void ReadSunglasses(std::string_view)
{
    std::vector<Sunglass> pairs;
    LoadSunglassCatalogue(pairs);
}

// A picture as a model, a dialog or a particle effect names it, decoded as the renderer gets it:
// the bytes decide the format (PNG, JPEG, DDS, anything), not the name.
void ReadPicture(std::string_view)
{
    VTextureManager::Instance().Load2DTextureFromFile("Fuzz.png");
    VTextureManager::Instance().PurgeUnusedTextures();
}

// A character's transition table, given to its state machine, which then changes to every state
// the table names (the placeholder model has none, so each is refused).
void ReadTransitionTable(std::string_view)
{
    VSmartPtr<VTransitionTable> spTable = VTransitionTable::LoadFile("Fuzz.vTransition");
    const float at[3] = {0, 0, 0};
    VisBaseEntity_cl* pEntity =
        VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at, "Fuzz.model");
    VSmartPtr<VTransitionStateMachine> spMachine = new VTransitionStateMachine;
    spMachine->Init(pEntity, spTable.GetPtr());
    for (const VTransitionTable::Transition& transition : spTable->GetTransitions()) {
        spMachine->SetState(transition.from.c_str());
        spMachine->SetState(transition.to.c_str());
    }
    RemoveEverythingMade();
}

// A passenger's appearance file, read as his set-up reads it (the keys every character has and his
// fare class), on a passenger without a model.
void ReadAppearance(std::string_view)
{
    const float at[3] = {0, 0, 0};
    VisEntityManager::Instance().CreateEntity(Passenger::s_Type.m_szName, at, nullptr,
                                              "m_szModelName=Models\\Passengers\\Fuzz\\model");
    RemoveEverythingMade();
}

// A sound as a vehicle or the weather names it, decoded whole as the sound layer plays it.
void ReadSound(std::string_view)
{
    VSmartPtr<VSoundResource> spSound = VSoundResource::LoadFromFile("Fuzz.wav");
}

struct FuzzTarget
{
    const char* m_szName;
    const char* m_szFile; // where the input is put, as the game names it
    void (*m_pRead)(std::string_view bytes);
    // A fixture folder searched after the input's, for what it names (relative to the fixtures).
    const char* m_szFixtures = nullptr;
};

const FuzzTarget TARGETS[] = {
    {"settings", "Settings.xml", &ReadSettings},
    {"input", "Input.xml", &ReadBindings},
    {"game_config", "Config\\Game.xml", &ReadGameConfig},
    {"world_config", "Config\\World.xml", &ReadWorldConfig},
    {"render_modes", "Config\\RenderModes.xml", &ReadRenderModes},
    {"weather", "Config\\Weather.xml", &ReadWeatherConfig},
    {"light", "Config\\Light.xml", &ReadLightConfig},
    {"ai", "Config\\AI.xml", &ReadAIConfig},
    {"strings", "Strings\\GameStrings.xml", &ReadStringTable},
    {"scene", "Fuzz.vscene", &ReadScene, "scenes"},
    {"zone", "Zones\\Fuzz.vzone", &ReadZone, "scenes"},
    {"prefab", "Fuzz.prefab", &ReadPrefab, "prefabs"},
    {"particles", "Fuzz.xml", &ReadParticleEffect},
    {"font", "GUI\\Fonts\\Fuzz.fnt", &ReadFontFile, "fonts"},
    {"dialog_layout", "Fuzz.xml", &ReadDialogLayout},
    {"menu_system", "MenuSystem.xml", &ReadMenuSystem},
    {"truetype", "Fuzz.ttf", &ReadTrueType},
    {"model", "Fuzz.model", &ReadModel, "models"},
    {"zip", "Fuzz.zip", &ReadArchive},
    {"vehicle", "Fuzz.xml", &ReadVehicleDefinition, "vehicles"},
    {"save_game", "Saves\\Fuzz.sav", &ReadSaveGame},
    {"game_variables", "Strings\\GameVariables.xml", &ReadGameVariables},
    {"sunglasses", "Strings\\Sunglasses.xml", &ReadSunglasses},
    {"route", "Routes\\Fuzz.xml", &ReadRouteFile, "routes"},
    {"route_points", "Fuzz.points", &ReadRoutePoints, "routes"},
    {"texture", "Fuzz.png", &ReadPicture},
    {"sound", "Fuzz.wav", &ReadSound},
    {"transition", "Fuzz.vTransition", &ReadTransitionTable},
    {"appearance", "Models\\Passengers\\Fuzz\\model.xml", &ReadAppearance},
    {"path_network", "Data\\Routes\\AIPathSystem\\PathSystem.pth", &ReadPathNetwork},
    {"animation", "Fuzz.model", &PlayAnimations, "models"},
    {"vehicle_types", "Config\\Vehicles.xml", &ReadVehicleTypes, "../../data"}, // the definitions it names
    {"ibis_messages", "Strings\\IBIS\\Messages.xml", &ReadIBISFiles},
    {"ibis_strings", "Strings\\IBIS\\Strings.xml", &ReadIBISFiles},
    {"traffic", "Config\\Traffic.xml", &ReadTrafficConfig},
    {"missions", "Strings\\Missions.xml", &ReadMissionTexts},
    {"schedule", "Strings\\Schedules\\Bus\\Fuzz.sch", &ReadSchedule},
    {"rewards", "Strings\\Rewards\\Rewards.xml", &ReadRewardObjects},
};

const FuzzTarget& ThisTarget()
{
    static const FuzzTarget& target =
        *std::find_if(std::begin(TARGETS), std::end(TARGETS), [](const FuzzTarget& t) {
            return std::string_view(t.m_szName) == SOLVARA_FUZZ_TARGET;
        });
    return target;
}

void RemoveDataFolder()
{
    std::error_code error;
    fs::remove_all(DataFolder(), error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Require(
        std::any_of(std::begin(TARGETS), std::end(TARGETS),
                    [](const FuzzTarget& t) { return std::string_view(t.m_szName) == SOLVARA_FUZZ_TARGET; }),
        "no such target in the table");
    Require(!DataFolder().empty(), "no temporary folder");
    std::atexit(&RemoveDataFolder);
    setenv("SOLVARA_VIDEO", "headless", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    VBackendChoice::Install("headless");
    VMessageLog::SetEcho(false);
    VFileManager::Instance().AddDataDirectory(DataFolder());
    if (ThisTarget().m_szFixtures)
        VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/" +
                                                  ThisTarget().m_szFixtures);
    GameManager::Instance().m_szSettingsFolder = DataFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FuzzTarget& target = ThisTarget();
    Put(target.m_szFile, bytes);
    target.m_pRead(bytes);
    return 0;
}
