// Stand-in: switches the random accidents of the city on and off. Until its own
// behaviour is built it only takes part in the game's event lifecycle and holds the accident
// that is running, which the IBIS device announces once.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class EventManager : public Manager<EventManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    static constexpr int NO_ACCIDENT = -1;
    int m_iActiveAccidentID = NO_ACCIDENT; // the id of the active accident activator
    bool m_bReported = false;              // the active accident has been announced or reported
};
