// The service car the dispatcher sends to a broken-down bus. Until its services can be chosen
// and bought it only opens over the game and closes again.
#pragma once

#include "engine/core/VisEntityHandle.h"
#include "game/ui/CentredWindow.h"

class VisBaseEntity_cl;

class ServiceCarWindow : public CentredWindow
{
    V_DECLARE_TYPE(ServiceCarWindow)

public:
    static constexpr const char* LAYOUT = "\\Dialog_ServiceCar.xml";

    // For the vehicle that carries the IBIS device.
    static void Open(VisBaseEntity_cl* pVehicle);
    void OnItemClicked(VItemEvent* pEvent) override;

    static ServiceCarWindow* s_pInstance;
    VisEntityHandle m_vehicle;

protected:
    ~ServiceCarWindow() override;
};
