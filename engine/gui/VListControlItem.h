// One entry of a list control: its text, a pointer the game keeps with it, whether it can be
// chosen, and its own look per state (fonts and colours; unset fonts fall back to the list's).
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/gui/VControlLook.h"

#include <string>

class VListControlItem : public VRefCounter
{
public:
    explicit VListControlItem(const char* szText = "", void* pUserData = nullptr);

    void SetText(const char* szText) { m_sText = szText ? szText : ""; }
    const std::string& GetText() const { return m_sText; }
    void SetUserData(void* pUserData) { m_pUserData = pUserData; }
    void* GetUserData() const { return m_pUserData; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    VControlLook& GetLook() { return m_look; }
    const VControlLook& GetLook() const { return m_look; }
    // Whether the item's look sets its own colours (else the list's are used).
    void SetOwnColors(bool bOwn) { m_bOwnColors = bOwn; }
    bool HasOwnColors() const { return m_bOwnColors; }

private:
    std::string m_sText;
    void* m_pUserData;
    bool m_bEnabled = true;
    bool m_bOwnColors = false;
    VControlLook m_look;
};
