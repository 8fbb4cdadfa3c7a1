/*
 * Initialises and deinitialises the game plugin and checks what that leaves registered with the
 * engine: its module, and the handlers on each engine event in the order they run. The handlers
 * are read back through the events themselves, as a count, as pointer lists and as a table of
 * class names that is compared with one parsed from docs/game.md. The plugin, the managers and the
 * events are global, so each test deinitialises what it initialised, and the running-as-game flag
 * is set before InitPlugin because it decides whether the managers register.
 */
#include "game/core/app/GamePlugin_cl.h"

#include "engine/core/VActionManager.h"
#include "engine/core/VModule.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisPluginManager.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/DebugDrawer.h"
#include "game/core/DebugZoneManager.h"
#include "game/core/EventManager.h"
#include "game/core/TeleportManager.h"
#include "game/core/app/EntityLoader.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/environment/AmbientSoundManager.h"
#include "game/environment/SpriteMarkerManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/RewardManager.h"
#include "game/population/AIManager.h"
#include "game/population/PathManager.h"
#include "game/population/SectorManager.h"
#include "game/population/TrafficManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MiniMapManager.h"
#include "game/ui/WorldMapManager.h"
#include "game/vehicles/VehicleManager.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using EventTable = std::map<std::string, std::vector<std::string>>;

// Counts registrations, not handlers: one that listens to three events adds three. Zero means that
// nothing in the process listens to a listed event, so a handler left by an earlier test shows up
// too.
int HandlersOnAllEvents()
{
    int count = 0;
    for (VCallback* event : VisEngineEvents::All())
        count += event->GetCallbackCount();
    return count;
}

// The class of a handler as the source names it.
std::string ClassName(const IVisCallbackHandler_cl& handler)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released with free and not
    // delete. On failure it returns null, for which unique_ptr does not call the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(handler).name(), nullptr, nullptr, &status), &std::free);
    // The argument is a reference to a base class, and typeid gives the class of the object behind
    // it. If demangling fails, the mangled name is returned instead.
    return status == 0 ? name.get() : typeid(handler).name();
}

// Every event that has handlers, with the handlers' classes in the order they run.
EventTable RegisteredEventTable()
{
    EventTable table;
    for (const VCallback* event : VisEngineEvents::All()) {
        // The row is created by the first handler, so an event without handlers has no row at all.
        // The comparison with the documented table relies on that, as map equality also compares
        // the keys.
        for (const IVisCallbackHandler_cl* handler : event->GetHandlers())
            table[event->GetName()].push_back(ClassName(*handler));
    }
    return table;
}

// The event table of the game's map: rows of an event and its handlers, each name in backticks.
EventTable EventTableOfTheGameMap()
{
    std::ifstream file(std::string(SOLVARA_DATA_DIR) + "/../docs/game.md");
    EXPECT_TRUE(file.is_open()) << "docs/game.md";
    // The whole line must match: a row with OnKeyDown in its first cell and InputManager in its
    // second, both in backticks, gives OnKeyDown as the first group and the whole second cell as
    // the second. Headings and separator rows fail the match and are skipped.
    const std::regex row(R"(^\| `(On\w+)` \| (.*) \|$)");
    const std::regex name("`(\\w+)`");
    EventTable table;
    std::smatch match;
    for (std::string line; std::getline(file, line);) {
        if (!std::regex_match(line, match, row))
            continue;
        // The row exists as soon as the event is listed, even if its second cell names nobody, so
        // a documented event without handlers makes the tables differ.
        std::vector<std::string>& handlers = table[match[1]];
        // The regex iterators below keep pointing into the string they search, so the cell needs a
        // named copy that outlives the loop.
        const std::string cell = match[2];
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator();
             ++it)
            handlers.push_back((*it)[1]);
    }
    return table;
}

class GamePluginTest : public ::testing::Test
{
protected:
    void TearDown() override { GameManager::Instance().m_bRunningAsGame = false; }
    MessageCapture m_log;
};

// With the flag off, InitPlugin still makes the module known to the plugin manager and the action
// manager, but it puts no handler on an event.
TEST_F(GamePluginTest, LoadedByTheEditorItRegistersTheModuleButNoManager)
{
    GameManager::Instance().m_bRunningAsGame = false;
    GamePlugin_cl::Instance().InitPlugin();
    EXPECT_TRUE(VisPluginManager::Instance().IsModuleRegistered(&GamePlugin_cl::GetModule()));
    EXPECT_TRUE(VActionManager::Instance().IsModuleRegistered(&GamePlugin_cl::GetModule()));
    EXPECT_EQ(HandlersOnAllEvents(), 0);
    for (const char* plugin : {"VisionEnginePlugin", "SoundEnginePlugin", "vPhysX"})
        EXPECT_TRUE(VisPluginManager::Instance().IsPluginLoaded(plugin)) << plugin;

    GamePlugin_cl::Instance().DeInitPlugin();
    EXPECT_FALSE(VisPluginManager::Instance().IsModuleRegistered(&GamePlugin_cl::GetModule()));
}

// Compares each event's whole handler list with a fixed one. Vector equality covers the order, a
// missing handler, an extra one and a handler registered twice.
TEST_F(GamePluginTest, EveryEventHasItsHandlersInTheManagerOrder)
{
    IVisCallbackHandler_cl* const states = &GameStateManager::Instance();
    IVisCallbackHandler_cl* const game = &GameManager::Instance();
    IVisCallbackHandler_cl* const input = &InputManager::Instance();
    IVisCallbackHandler_cl* const loader = &EntityLoader::Instance();
    IVisCallbackHandler_cl* const components = &ComponentManager::Instance();
    IVisCallbackHandler_cl* const weather = &WeatherManager::Instance();
    IVisCallbackHandler_cl* const sectors = &SectorManager::Instance();
    IVisCallbackHandler_cl* const paths = &PathManager::Instance();
    IVisCallbackHandler_cl* const drawer = &DebugDrawer::Instance();
    IVisCallbackHandler_cl* const zones = &DebugZoneManager::Instance();
    IVisCallbackHandler_cl* const ai = &AIManager::Instance();
    IVisCallbackHandler_cl* const objectives = &ObjectiveManager::Instance();
    IVisCallbackHandler_cl* const rewards = &RewardManager::Instance();
    IVisCallbackHandler_cl* const miniMap = &MiniMapManager::Instance();
    IVisCallbackHandler_cl* const worldMap = &WorldMapManager::Instance();
    IVisCallbackHandler_cl* const traffic = &TrafficManager::Instance();
    IVisCallbackHandler_cl* const vehicles = &VehicleManager::Instance();
    IVisCallbackHandler_cl* const markers = &SpriteMarkerManager::Instance();
    IVisCallbackHandler_cl* const teleport = &TeleportManager::Instance();
    IVisCallbackHandler_cl* const accidents = &EventManager::Instance();
    IVisCallbackHandler_cl* const ambient = &AmbientSoundManager::Instance();
    // The engine's GUI manager, brought up with the managers, paints the dialogs at its stage.
    IVisCallbackHandler_cl* const gui = &VGUIManager::GlobalManager();
    // A manager is listed just for the events it listens to: the vehicle manager, for example,
    // takes part in OnUpdateSceneFinished but not in OnWorldDeInit. Adding a listener or changing
    // the order in which managers register means changing these rows.
    const struct
    {
        VCallback* event;
        std::vector<IVisCallbackHandler_cl*> handlers;
    } cases[] = {
        {&VisEngineEvents::OnWorldDeInit,
         {states, game, loader, weather, sectors, paths, drawer, zones, ai, objectives, rewards, miniMap,
          worldMap, traffic, markers, teleport, ambient}},
        {&VisEngineEvents::OnUpdateSceneBegin, {game, input, loader, ai, teleport}},
        {&VisEngineEvents::OnUpdateSceneFinished,
         {states, game,       input,   loader,  components, weather, sectors,  paths,   drawer,    zones,
          ai,     objectives, rewards, miniMap, worldMap,   traffic, vehicles, markers, accidents, ambient}},
        {&VisEngineEvents::OnAfterSceneLoaded,
         {states, game, loader, weather, sectors, paths, drawer, zones, ai, objectives, rewards, miniMap,
          worldMap, traffic, accidents, ambient}},
        {&VisEngineEvents::OnEditorModeChanged, {game, weather, sectors, paths, ai, objectives}},
        {&VisEngineEvents::OnEditorStateChanged, {loader, drawer, zones}},
        {&VisEngineEvents::OnRenderHook, {gui, weather}},
        {&VisEngineEvents::OnFrameRendered, {game}},
        {&VisEngineEvents::OnWorldFlag, {game}},
        {&VisEngineEvents::OnSunColour, {game}},
        {&VisEngineEvents::OnZoneLoaded, {game, weather, paths}},
        {&VisEngineEvents::OnKeyDown, {input}},
        {&VisEngineEvents::OnKeyUp, {input}},
        {&VisEngineEvents::OnMouseButtonDown, {input}},
        {&VisEngineEvents::OnMouseButtonUp, {input}},
    };
    GameManager::Instance().m_bRunningAsGame = true;
    GamePlugin_cl::Instance().InitPlugin();
    for (const auto& c : cases)
        EXPECT_EQ(c.event->GetHandlers(), c.handlers) << c.event->GetName();
    GamePlugin_cl::Instance().DeInitPlugin();
}

TEST_F(GamePluginTest, TheGameMapListsEveryEventsHandlersInTheOrderTheyRun)
{
    GameManager::Instance().m_bRunningAsGame = true;
    GamePlugin_cl::Instance().InitPlugin();
    EXPECT_EQ(EventTableOfTheGameMap(), RegisteredEventTable());
    GamePlugin_cl::Instance().DeInitPlugin();
}

TEST_F(GamePluginTest, DeInitLeavesNoHandlerAndASecondInitStartsClean)
{
    GameManager::Instance().m_bRunningAsGame = true;
    GamePlugin_cl::Instance().InitPlugin();
    // The first run's total is the measure for the second: a registration left behind by
    // DeInitPlugin would be counted again on top of the new ones.
    const int handlers = HandlersOnAllEvents();
    EXPECT_GT(handlers, 0);
    EXPECT_TRUE(InterfaceManager::Instance().GetContext() != nullptr);

    GamePlugin_cl::Instance().DeInitPlugin();
    EXPECT_EQ(HandlersOnAllEvents(), 0);
    EXPECT_EQ(InterfaceManager::Instance().GetContext(), nullptr);

    GamePlugin_cl::Instance().InitPlugin();
    EXPECT_EQ(HandlersOnAllEvents(), handlers);
    // Each manager once, in the manager order.
    const std::vector<IVisCallbackHandler_cl*> unload = {
        &GameStateManager::Instance(), &GameManager::Instance(),        &EntityLoader::Instance(),
        &WeatherManager::Instance(),   &SectorManager::Instance(),      &PathManager::Instance(),
        &DebugDrawer::Instance(),      &DebugZoneManager::Instance(),   &AIManager::Instance(),
        &ObjectiveManager::Instance(), &RewardManager::Instance(),      &MiniMapManager::Instance(),
        &WorldMapManager::Instance(),  &TrafficManager::Instance(),     &SpriteMarkerManager::Instance(),
        &TeleportManager::Instance(),  &AmbientSoundManager::Instance()};
    // The totals would also agree if the managers came back in another order, so one event's list
    // is compared entry by entry.
    EXPECT_EQ(VisEngineEvents::OnWorldDeInit.GetHandlers(), unload);
    GamePlugin_cl::Instance().DeInitPlugin();
    EXPECT_EQ(HandlersOnAllEvents(), 0);
}

} // namespace
