// A HUD panel of the player (map panel, vehicle panel).
#pragma once

class HUDContext
{
public:
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }

private:
    bool m_bVisible = false;
};
