/*
 * Keeps the game's running and paused state and decides where the user's settings and saves are
 * stored. Init registers for the engine events, reads Game.xml and then sets up the folders; the
 * last two must keep that order, because the folder paths are built from InternalName. DeInit
 * takes the registration back. Of the events in the set, only the world's shutdown has an effect
 * here: it ends a running game.
 */
#include "game/core/GameManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/StringTable.h"

#include <algorithm>

namespace {

// Neither default ends in a separator; the code that uses them appends it.
constexpr const char* DEFAULT_SETTINGS_FOLDER = "..\\System";
constexpr const char* DEFAULT_SAVES_FOLDER = "..\\Saves";

const VEventSet& Events()
{
    // One set serves both Register and Deregister, so Init and DeInit cover the same events.
    static const VEventSet events{
        &VisEngineEvents::OnEditorModeChanged, &VisEngineEvents::OnWorldFlag,
        &VisEngineEvents::OnAfterSceneLoaded,  &VisEngineEvents::OnWorldDeInit,
        &VisEngineEvents::OnUpdateSceneBegin,  &VisEngineEvents::OnUpdateSceneFinished,
        &VisEngineEvents::OnEngineInit,        &VisEngineEvents::OnEngineDeInit,
        &VisEngineEvents::OnFrameRendered,     &VisEngineEvents::OnSunColour,
        &VisEngineEvents::OnZoneLoaded};
    return events;
}

} // namespace

GameManager& GameManager::Instance()
{
    static GameManager manager;
    return manager;
}

void GameManager::Init()
{
    m_bGameRunning = false;
    m_iFlags = 0;
    Events().Register(this);
    ReadGameConfig();
    InitUserFolders();
}

void GameManager::DeInit()
{
    Events().Deregister(this);
    m_bGameRunning = false;
    m_iFlags = 0;
}

void GameManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnWorldDeInit && m_bGameRunning)
        EndGame();
}

void GameManager::StartGame()
{
    m_bGameRunning = true;
}

// Only the paused bit is cleared: flags of 3, load requested and paused, become 1.
void GameManager::EndGame()
{
    m_bGameRunning = false;
    // A game ended while paused must not leave the next one idling.
    m_iFlags &= ~FLAG_PAUSED;
}

void GameManager::ReadGameConfig()
{
    TiXmlDocument doc;
    StringTable::Load("Config\\Game.xml", doc);
    m_szApplicationName = StringTable::GetString(doc, "ApplicationName");
    m_szInternalName = StringTable::GetString(doc, "InternalName");
    m_szLanguage = StringTable::GetString(doc, "Language");
    m_szPlayerModel = StringTable::GetString(doc, "PlayerModel");
}

bool GameManager::IsSafeFolderName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails although it has no separator.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The function pointer selects the base folder, so settings and saves share this code. The default
// is used when the base cannot be found and also when the game's folder in it cannot be created.
// Either way the result ends in a backslash, and callers append a file name directly.
std::string GameManager::UserFolder(bool (*getBase)(std::string&, bool), const char* szDefault) const
{
    std::string base;
    if (getBase(base, true)) {
        const std::string folder = base + "/" + m_szInternalName;
        if (VSystemFolders::CreateDirectory(folder))
            return folder + "\\";
    }
    return std::string(szDefault) + "\\";
}

void GameManager::CopyDefaultIfMissing(const std::vector<std::string>& existing, const char* szFile) const
{
    // Letter case is ignored, so an existing "settings.xml" counts as Settings.xml and the default
    // is not copied over the user's file.
    const bool present = std::any_of(existing.begin(), existing.end(), [szFile](const std::string& name) {
        return VStringUtil::EqualsNoCase(name, szFile);
    });
    if (!present)
        VSystemFolders::CopyFile(std::string("..\\Data\\Config\\") + szFile, m_szSettingsFolder + szFile);
}

void GameManager::InitUserFolders()
{
    if (IsSafeFolderName(m_szInternalName)) {
        m_szSettingsFolder = UserFolder(&VSystemFolders::GetLocalAppDataFolder, DEFAULT_SETTINGS_FOLDER);
        m_szSavesFolder = UserFolder(&VSystemFolders::GetDocumentsFolder, DEFAULT_SAVES_FOLDER);
    } else {
        // An unusable name would put the user's files outside the user folders.
        VMessageLog::Warning("InternalName '%s' is not a valid folder name; using the default folders",
                             m_szInternalName.c_str());
        m_szSettingsFolder = std::string(DEFAULT_SETTINGS_FOLDER) + "\\";
        m_szSavesFolder = std::string(DEFAULT_SAVES_FOLDER) + "\\";
    }
    // Listed only after the settings folder is settled, since both the listing and the copies use
    // it. One listing serves both checks.
    std::vector<std::string> files;
    ListFilesByExtension("xml", files, m_szSettingsFolder.c_str());
    CopyDefaultIfMissing(files, "Settings.xml");
    CopyDefaultIfMissing(files, "Input.xml");
}

void ListFilesByExtension(const char* szExtension, std::vector<std::string>& list, const char* szFolder)
{
    const std::vector<std::string> found =
        VSystemFolders::ListFiles(szFolder ? szFolder : "../Data\\", szExtension);
    // Appends without clearing or removing duplicates, so a caller can gather several folders into
    // one list.
    list.insert(list.end(), found.begin(), found.end());
}
