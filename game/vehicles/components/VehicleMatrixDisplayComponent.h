// Stand-in: a destination display: the line number and text it shows.
#pragma once

#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleComponentData.h"

#include <string>

class VehicleMatrixDisplayComponent : public VehicleComponent
{
public:
    explicit VehicleMatrixDisplayComponent(VehicleBase* pOwner)
        : VehicleComponent(VehicleComponentData::TAG_MATRIX_DISPLAY, pOwner)
    {
    }
    void Reset() override {}
    void SetText(int iLine, const char* szText)
    {
        m_iLine = iLine;
        m_sText = szText ? szText : "";
    }

    int m_iLine = 0;
    std::string m_sText;
};
