// Stand-in: a HUD panel of the player (map panel, vehicle panel). Until the HUD is built a panel
// is made by its name and only keeps whether it is active and shown.
#pragma once

#include "engine/base/VRefCounter.h"

#include <string>

class HUDContext : public VRefCounter
{
public:
    HUDContext() = default;
    explicit HUDContext(const char* szName) : m_szName(szName) {}

    // The panel of that name ("MAP", "VEHICLE"), inactive and shown.
    static HUDContext* CreateByName(const char* szName) { return new HUDContext(szName); }

    void Activate() { m_bActive = true; }
    void Deactivate() { m_bActive = false; }
    bool IsActive() const { return m_bActive; }
    // Hidden while a window covers the HUD; the window shows it again.
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }
    const std::string& GetName() const { return m_szName; }

private:
    std::string m_szName;
    bool m_bActive = false;
    bool m_bVisible = true;
};
