// For tests of what the IBIS device's route gates (boarding, the schedule's start): the device's
// record names the test layout, its screen is drawn nowhere, and line and tour are typed on its
// keys as the driver types them.
#pragma once

#include "game_ui/IBISTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/gui/VGUIManager.h"
#include "game/ui/IBISDialog.h"
#include "game/vehicles/components/VehicleIBISComponent.h"
#include "game/vehicles/data/VehicleIBISData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

class IBISScreenScene
{
public:
    static constexpr const char* LAYOUT = "IBIS.xml";

    IBISScreenScene()
    {
        std::ofstream(m_layouts / LAYOUT) << IBISLayout();
        VFileManager::Instance().AddDataDirectory(m_layouts.Path());
        m_ibisData.dialog = LAYOUT;
        // A scene made inside another leaves the GUI to the outer one.
        m_bOwnsGUI = !VGUIManager::GlobalManager().IsInitialized();
        if (m_bOwnsGUI)
            VGUIManager::GlobalManager().OneTimeInit();
    }
    ~IBISScreenScene()
    {
        if (m_bOwnsGUI)
            VGUIManager::GlobalManager().OneTimeDeInit();
    }
    IBISScreenScene(const IBISScreenScene&) = delete;
    IBISScreenScene& operator=(const IBISScreenScene&) = delete;

    static void Click(IBISDialog& screen, const char* szKey)
    {
        VItemEvent event;
        event.m_pDialog = &screen;
        event.m_pItem = screen.FindControl(szKey);
        ASSERT_NE(event.m_pItem, nullptr) << szKey;
        screen.OnItemClicked(&event);
    }
    // LINE, the line's three digits, ENTER, ROUTE, the tour's two, ENTER: on a screen set up
    // first when the device has none yet.
    static void EnterRoute(VehicleIBISComponent& ibis, int iLine, int iTour)
    {
        if (!ibis.GetDialog())
            ibis.SetUpScreen(nullptr, nullptr);
        ASSERT_NE(ibis.GetDialog(), nullptr);
        char digits[8];
        std::snprintf(digits, sizeof(digits), "%03d%02d", iLine % 1000, iTour % 100);
        const std::string keys(digits);
        Click(*ibis.GetDialog(), "LINE");
        TypeDigits(*ibis.GetDialog(), keys.substr(0, 3));
        Click(*ibis.GetDialog(), "ROUTE");
        TypeDigits(*ibis.GetDialog(), keys.substr(3));
    }

    VehicleIBISData m_ibisData;

private:
    static void TypeDigits(IBISDialog& screen, const std::string& digits)
    {
        for (const char c : digits)
            Click(screen, (std::string("NUM_") + c).c_str());
        Click(screen, "ENTER");
    }

    TempDir m_layouts;
    bool m_bOwnsGUI = false;
};
