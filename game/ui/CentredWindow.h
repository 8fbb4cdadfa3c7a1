// A game window shown in the middle of the screen that Escape closes the standard way: the
// notices the IBIS device opens share this.
#pragma once

#include "game/ui/Interface.h"

class CentredWindow : public Interface
{
public:
    void OnInitDialog() override;
    void OnKeyPressed(int iKey) override;

protected:
    ~CentredWindow() override = default;

    void CloseWindow();
};
