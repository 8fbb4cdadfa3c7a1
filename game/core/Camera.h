// The base of the game's cameras: the game manager holds the active one and updates it once
// per frame.
#pragma once

class Camera
{
public:
    virtual ~Camera() = default;
    virtual void Update() {}
};
