// The scene editor's presence. There is no editor in this build, but game code asks.
#pragma once

class VisEditor
{
public:
    static constexpr int MODE_PLAYING_IN_GAME = 3;
    static bool IsActive() { return false; }
    static int GetMode() { return 0; }
};
