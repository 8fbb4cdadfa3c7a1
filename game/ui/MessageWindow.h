// A message box with OK and CANCEL over the game or the menus; the opener reads s_iResult when
// Open returns: 0 for OK, 1 for CANCEL, Escape or a box that could not open.
#pragma once

#include "game/ui/Interface.h"

class VisScreenMask_cl;

class MessageWindow : public Interface
{
    V_DECLARE_TYPE(MessageWindow)

public:
    static constexpr const char* BACKGROUND = "GUI\\Textures\\BaseWindow.tga";

    MessageWindow();
    static void Open(const char* szText);
    void Setup(const char* szText);

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static MessageWindow* s_pInstance;
    static int s_iResult;

protected:
    ~MessageWindow() override;

private:
    void Leave(int iResult);

    VSmartPtr<VisScreenMask_cl> m_spBackground;
};
