// A confirmation page of the input settings that nothing opens: ACCEPT, CANCEL, Return and
// Escape all leave it.
#pragma once

#include "game/ui/Interface.h"

class InputMessageWindow : public Interface
{
    V_DECLARE_TYPE(InputMessageWindow)

public:
    InputMessageWindow() { m_bScaleToScreen = false; }

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static InputMessageWindow* s_pInstance;

protected:
    ~InputMessageWindow() override { s_pInstance = nullptr; }
};
