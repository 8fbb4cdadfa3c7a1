// A vegetation mesh whose shaders' wind grows with the storm: the first frame it notes the calm
// wind of each wind pass with the weather, and while a storm blows it scales that wind by the
// storm's strength, handing back the calm wind in one step when the storm is over.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class VCompiledShaderPass;

class VegetationComponent : public GameplayComponent<VegetationComponent, &ComponentManager::m_Vegetations>
{
    V_DECLARE_TYPE(VegetationComponent)

public:
    static constexpr const char* WIND_EFFECT = "DeferredVegetationEntity_Wind";
    static constexpr const char* WIND_PARAMETER = "WindStrength";

    VegetationComponent();
    void Update();

    // Runtime
    bool m_bSetUp = false;
    bool m_bWindActive = false;

protected:
    ~VegetationComponent() override;

private:
    template <class Visit> void ForEachWindPass(Visit visit) const;
    void NoteCalmWind() const;
    void ScaleWind(float fStrength) const;
};
