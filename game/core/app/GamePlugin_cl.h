// The game module as an engine plug-in: brings every game manager up and down in one fixed
// order, so that within each engine event the handlers run in that order.
#pragma once

#include "engine/core/IVisPlugin_cl.h"

struct VModule;

class GamePlugin_cl : public IVisPlugin_cl
{
public:
    void InitPlugin() override;
    void DeInitPlugin() override;
    const char* GetPluginName() override { return "Game"; }

    static GamePlugin_cl& Instance();
    static VModule& GetModule();

private:
    static void InitManagers();
    static void DeInitManagers();
};
