// The game manager's values that every Init starts from, written once: Init puts them back with
// one assignment. The manager inherits them, so that GameManager::Instance().m_pPlayer reads as
// before. The configuration it reads and the objects it holds stay in the manager.
#pragma once

class Camera;
class Player;
class VProceduralWindowPostprocessor;

struct GameManagerState
{
    bool m_bGameRunning = false;
    int m_iFlags = 0;
    Player* m_pPlayer = nullptr; // not owned: the game's start and end make and free it
    Camera* m_pActiveCamera = nullptr;
    int m_iRenderMode = 0;
    float m_vSavedDepthOfField[3] = {0, 0, 0};
    VProceduralWindowPostprocessor* m_pWindowPostprocessor = nullptr;
    float m_fMinMotionBlur = 0, m_fMaxMotionBlur = 0, m_fMotionBlur = 0, m_fAppliedMotionBlur = 0;
    bool m_bShowZoneBoxes = false;
    float m_fLastTipTime = 0.0f;
};
