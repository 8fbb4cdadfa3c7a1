// One camera-facing marker: the flat entity that shows it, where it floats relative to the
// object it follows, how far it is kept turned and how long it lives. Made by the caller and
// handed to the SpriteMarkerManager, which deletes it when it is owned.
#pragma once

#include "engine/core/VisEntityHandle.h"

struct SpriteMarker
{
    static constexpr float ALWAYS = -1.0f;  // visible distance: updated wherever the camera is
    static constexpr float ENDLESS = -1.0f; // lifetime: never expires

    VisEntityHandle m_pEntity;
    float m_vOffset[4] = {0, 0, 0, 0};
    float m_vScale[2] = {0, 0};
    float m_fVisibleDistance = ALWAYS;
    float m_fLifetime = ENDLESS; // seconds left
    // Followed while it stays in the scene; the marker goes when it leaves.
    VisEntityHandle m_pFollowObject;
    bool m_bOwned = true;
    bool m_bForeground = false;
};
