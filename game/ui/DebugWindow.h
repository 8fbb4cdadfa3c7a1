// The developer window. Its static instance marks it as open.
#pragma once

class DebugWindow
{
public:
    static DebugWindow* s_pInstance;
};
