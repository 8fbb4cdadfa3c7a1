// Stand-in: the physics capsule a character walks with. Until the characters walk it only holds where the
// character stands; whoever places a character places it too.
#pragma once

#include <algorithm>

class CharacterPhysicsController
{
public:
    void SetPosition(const float position[3]) { std::copy_n(position, 3, m_vPosition); }
    const float* GetPosition() const { return m_vPosition; }

private:
    float m_vPosition[3] = {0, 0, 0};
};
