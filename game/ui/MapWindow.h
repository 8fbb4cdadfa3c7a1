// The full-screen world map window. Its static instance marks it as open.
#pragma once

class MapWindow
{
public:
    static void Open();
    static void Close();

    static MapWindow* s_pInstance;
};
