// What the stand-ins of the windows the player opens by a key share while the windows are not
// built: each kind only counts how often it was asked to open.
#pragma once

template <class Window> class RecordedWindow
{
public:
    static void Open() { ++s_iOpenCount; }

    static inline int s_iOpenCount = 0;
};
