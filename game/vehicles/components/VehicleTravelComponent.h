// What the kneeling and lifting suspensions share: a value that travels between 0 and the full
// travel at the record's speed, started by a key or a cockpit button only once the last motion has
// finished, with a sound at each start and the button's and the display's lamps.
#pragma once

#include "game/core/input/InputActions.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleTravelData.h"

class VehicleTravelComponent : public VehicleComponent
{
public:
    static constexpr int DIRECTION_DOWN = 1;
    static constexpr int DIRECTION_UP = 2;

    void Init() override;
    void Update() override;
    void Reset() override {}

    float GetValue() const { return m_fValue; }
    int GetDirection() const { return m_iDirection; }
    bool IsFinished() const { return m_bFinished; }

protected:
    // The key, the cockpit button with its display lamp, and the direction in which the value grows.
    struct Controls
    {
        CarAction iAction;
        int iControlID;
        int iDisplayID;
        int iGrowingDirection;
    };

    VehicleTravelComponent(uint32_t iTag, VehicleBase* pOwner, const VehicleTravelData* pData,
                           const Controls& controls);

    // Whether the motion back towards 0 may start; it takes the air it needs.
    virtual bool TakeAirToReturn() { return true; }
    // After each step of a running motion.
    virtual void ApplyValue() {}

    float GetSignedValue() const { return m_fSign * m_fValue; }

    const VehicleTravelData* m_pData; // not owned

private:
    bool IsCommandGiven() const;
    void Command();
    void Start(int iDirection);
    void Step();

    Controls m_controls;
    float m_fValue = 0.0f;
    float m_fSign = 1.0f;
    int m_iDirection;
    bool m_bFinished = true;
};
