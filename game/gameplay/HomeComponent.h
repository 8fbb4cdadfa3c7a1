// A door of the player's house or apartment; its child keyed "target" is where he comes out.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class VisObject3D_cl;

class HomeComponent : public GameplayComponent<HomeComponent, &ComponentManager::m_Homes>
{
    V_DECLARE_TYPE(HomeComponent)
    V_DECLARE_VARTABLE

public:
    enum HomeType
    {
        HOME_OLD_HOUSE = 0,
        HOME_APPARTMENT = 1
    };
    enum EntryType
    {
        HOME_ACCESS = 0,
        HOME_EXIT = 1
    };

    HomeComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iHomeType = HOME_OLD_HOUSE;
    int m_iEntryType = HOME_ACCESS;

    // Runtime
    VisObject3D_cl* m_pTarget = nullptr; // the "target" child, null until found

protected:
    ~HomeComponent() override;
};
