// The game's central object: whether a game is loaded, running or paused, the values of
// Config\Game.xml and the user folders. Every subsystem reaches it through Instance().
#pragma once

#include "engine/base/VCallback.h"

#include <string>
#include <vector>

class GameManager : public IVisCallbackHandler_cl
{
public:
    static constexpr int FLAG_LOAD_REQUESTED = 1 << 0;
    static constexpr int FLAG_PAUSED = 1 << 1;
    static constexpr int FLAG_CAMERA_REPLACED = 1 << 2;
    static constexpr int FLAG_CAMERA_HOLD = 1 << 3;

    static GameManager& Instance();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    void StartGame();
    void EndGame();

    void ReadGameConfig();
    void InitUserFolders();

    bool IsPaused() const { return (m_iFlags & FLAG_PAUSED) != 0; }

    std::string m_szApplicationName;
    std::string m_szInternalName;
    std::string m_szLanguage;
    std::string m_szPlayerModel;
    std::string m_szSettingsFolder;
    std::string m_szSavesFolder;
    bool m_bGameRunning = false;
    int m_iFlags = 0;
    bool m_bRunningAsGame = false;

private:
    static bool IsSafeFolderName(const std::string& name);
    std::string UserFolder(bool (*getBase)(std::string&, bool), const char* szDefault) const;
    void CopyDefaultIfMissing(const std::vector<std::string>& existing, const char* szFile) const;
};

// Names (without folder) of the files in the folder that have the extension; a null folder
// means "../Data\".
void ListFilesByExtension(const char* szExtension, std::vector<std::string>& list, const char* szFolder);
