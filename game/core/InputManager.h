// All game input as named actions in five groups, read by group and index. Each group is an
// engine input map with one trigger per action; the bindings fill the maps.
#pragma once

#include "engine/base/VCallback.h"

#include <array>
#include <memory>

class VInputMap;

class InputManager : public IVisCallbackHandler_cl
{
public:
    enum Group
    {
        GROUP_MOVEMENT,
        GROUP_INTERACTION,
        GROUP_CAR,
        GROUP_STREETCAR,
        GROUP_CABLECAR,
        GROUP_COUNT
    };
    static constexpr int ACTION_OPEN_MAP = 14; // interaction group
    static constexpr std::array<int, GROUP_COUNT> GROUP_SIZES = {5, 24, 30, 12, 16};

    static InputManager& Instance();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // 0 outside game input, while a menu is open, and for an index outside the group.
    float GetActionValue(int iGroup, int iIndex) const;
    VInputMap* GetGroupMap(int iGroup) const;

    int inputMode = 0; // 0 game, 1 key capture, 2 window

private:
    std::array<std::unique_ptr<VInputMap>, GROUP_COUNT> m_groupMaps;
};
