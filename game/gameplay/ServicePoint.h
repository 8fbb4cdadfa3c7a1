// What every service point does each frame, whatever its window: while the player's character on
// foot is within reach of the point (horizontally, at any height), its hint stays on the message
// line, and the "useitem" action there asks for its window. The hint is read from the string
// table when he comes within reach, so a language changed meanwhile shows at the next visit.
#pragma once

#include <string>

class VisObject3D_cl;

class ServicePoint
{
public:
    // How long each frame's hint lasts: it is gone this soon after he leaves.
    static constexpr float HINT_SECONDS = 0.1f;

    ServicePoint(float fReach, const char* szHintKey);

    // True when he asked for the window here this frame.
    bool Offer(const VisObject3D_cl& point);
    bool IsInReach(const VisObject3D_cl& point) const;

private:
    float m_fReach;
    const char* m_szHintKey;
    bool m_bInReach = false;
    std::string m_szHint;
};
