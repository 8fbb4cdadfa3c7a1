// A camera with views the player switches between: the player camera on foot and the vehicle
// camera. The player object recognises it by its type tag 'COMB' and hands it the view to show.
#pragma once

#include "game/core/camera/Camera.h"

class CombinedCamera : public Camera
{
public:
    CombinedCamera();
    ~CombinedCamera() override;

    virtual void SetView(int iView) = 0;
    virtual int GetView() const = 0;
};
