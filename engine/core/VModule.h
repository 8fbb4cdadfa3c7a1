// The record a code module registers with the engine: who it is and which plug-in object it
// brings. Registered by address; the engine never copies it.
#pragma once

class IVisPlugin_cl;

struct VModule
{
    unsigned int m_iVersion;
    const char* m_szName;
    const char* m_szVendor;
    const char* m_szDescription;
    void* m_pReserved[6];
    IVisPlugin_cl* m_pPlugin;
};
