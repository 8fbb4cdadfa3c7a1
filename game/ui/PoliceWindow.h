// The dispatcher's notice that the police are on their way to a bus with a troublemaker aboard.
// Until the police clear the streets it only opens over the game and closes again.
#pragma once

#include "game/ui/CentredWindow.h"

class PoliceWindow : public CentredWindow
{
    V_DECLARE_TYPE(PoliceWindow)

public:
    static constexpr const char* LAYOUT = "\\Dialog_Police.xml";

    static void Open();
    void OnItemClicked(VItemEvent* pEvent) override;

    static PoliceWindow* s_pInstance;

protected:
    ~PoliceWindow() override;
};
