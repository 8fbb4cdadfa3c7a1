// An engine plug-in: initialised and de-initialised by the plug-in manager, known by name.
#pragma once

class IVisPlugin_cl
{
public:
    virtual ~IVisPlugin_cl() = default;
    virtual void InitPlugin() = 0;
    virtual void DeInitPlugin() = 0;
    virtual const char* GetPluginName() = 0;
};
