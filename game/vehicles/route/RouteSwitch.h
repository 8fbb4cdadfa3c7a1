// A rail switch: it closes one of the two out-tracks of its in-track, and at every early update
// takes the position that the route of the nearest rail vehicle needing it asks for.
#pragma once

#include "engine/base/VCallback.h"

class RouteSystem;

class RouteSwitch : public IVisCallbackHandler_cl
{
public:
    static constexpr int STATE_LEFT = 0;
    static constexpr int STATE_RIGHT = 1;
    static constexpr float JUNCTION_RADIUS = 20.0f;   // in-track end that meets the left branch
    static constexpr float VEHICLE_RADIUS = 20000.0f; // farther rail vehicles are not asked

    RouteSwitch(int id, int initialState, int inTrack, int leftOutTrack, int rightOutTrack,
                RouteSystem* pSystem);
    ~RouteSwitch() override;
    RouteSwitch(const RouteSwitch&) = delete;
    RouteSwitch& operator=(const RouteSwitch&) = delete;

    // 0 opens the left out-track and closes the right one, anything else the other way round.
    void SetState(int iState);
    void ResetState() { SetState(initialState); }
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    int id;
    int initialState;
    int state = STATE_RIGHT;
    int inTrack;
    int leftOutTrack;
    int rightOutTrack;
    RouteSystem* system;

private:
    void SetClosed(int iTrack, bool bClosed) const;
    // The state the nearest rail vehicle's route wants of this switch; false when none asks.
    bool FindWantedState(int& iState) const;
};
