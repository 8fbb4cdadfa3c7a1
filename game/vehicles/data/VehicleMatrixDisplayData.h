// A destination display of a road vehicle type: the model surface that shows it, the picture's
// shape, what it shows (line number, destination text or both), the font and how large the texts
// are printed, and where long texts switch to the smaller scale and are cut.
#pragma once

#include "game/vehicles/data/VehicleComponentData.h"

#include <climits>
#include <cstdint>
#include <string>

class TiXmlElement;

struct VehicleMatrixDisplayFields
{
    // A display whose record leaves its shape out is four times as wide as high; a ratio is kept
    // to a picture of at most 16 heights, 2048 pixels wide.
    static constexpr float DEFAULT_RATIO = 4.0f;
    static constexpr float MAX_RATIO = 16.0f;
    // Texts are not cut, and never switch scale, unless the record says where.
    static constexpr int NO_LIMIT = INT_MAX;

    std::string name; // the surface of the vehicle's model
    float ratio = DEFAULT_RATIO;
    bool lineNumber = true;
    bool lineText = true;
    std::string font = "GUI\\Fonts\\Default.fnt";
    uint32_t colour =
        0; // 0xAARRGGBB: "DisplayTextColor" of Strings\GameValues.xml, whatever "fontColor" says
    float numScale = 1.0f;
    int numWidth = 128; // a square beside the text on a display 128 high
    float textScale1 = 1.0f;
    float textScale2 = 1.0f;
    int textLength1 = NO_LIMIT;
    int textLength2 = NO_LIMIT;

    bool operator==(const VehicleMatrixDisplayFields&) const = default;
};

class VehicleMatrixDisplayData : public VehicleComponentData, public VehicleMatrixDisplayFields
{
public:
    VehicleMatrixDisplayData() : VehicleComponentData(TAG_MATRIX_DISPLAY) {}

    // pData (the component's "data" element) may be null: the defaults stay. A value that is not
    // sane (a ratio or scale of 0 or less, a length below 1, a negative width) keeps its default,
    // with a warning.
    void Read(TiXmlElement* pData);
};
