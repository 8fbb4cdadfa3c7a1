// A glare around the sun: the dazzle drawn when the camera looks towards it, as strong as its
// strength (0 to 1024, the renderer's scale). Listed by the sun-glare manager.
#pragma once

#include "engine/base/VRefCounter.h"

class VSunGlare : public VRefCounter
{
public:
    static constexpr float FULL_STRENGTH = 1024.0f;

    explicit VSunGlare(float fStrength = FULL_STRENGTH) : m_fStrength(fStrength) {}

    void SetStrength(float fStrength) { m_fStrength = fStrength; }
    float GetStrength() const { return m_fStrength; }

protected:
    ~VSunGlare() override = default;

private:
    float m_fStrength;
};
