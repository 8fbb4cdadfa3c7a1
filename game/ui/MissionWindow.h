// The mission board's window: the side missions on offer where the player stands, or the one
// he runs, to abort or to report done.
#pragma once

#include "game/ui/CentredWindow.h"

class Mission;

class MissionWindow : public CentredWindow
{
    V_DECLARE_TYPE(MissionWindow)

public:
    static constexpr const char* LAYOUT = "\\Dialog_Mission.xml";
    // The player's y at and below which the east of the city is the southern area.
    static constexpr float SOUTH_AREA_Y = -135000.0f;

    static void Open();
    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void ShowMission(int iIndex);

    // 0 west of x = 0, else 1 north of SOUTH_AREA_Y, else 2.
    static int AreaAt(const float position[4]);
    // Whether the side mission may be offered now (its unlock or its hour), variants aside.
    static bool IsOffered(const Mission& mission);

    static MissionWindow* s_pInstance;
    int m_iSelectedMission = -1;

protected:
    ~MissionWindow() override;

private:
    void ShowRunning(Mission& mission);
    void OfferMissions();
    void AddMission(Mission& mission);
    void ShowButton(const char* szButton, const char* szLabel);
    Mission* SelectedMission() const;
};
