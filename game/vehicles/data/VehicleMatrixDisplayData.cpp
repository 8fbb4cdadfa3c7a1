/*
 * Reads a destination display's record, passing its numbers through two helpers that store a value
 * only when it is within bounds. A rejected number is not clamped: the field keeps what it had and
 * a warning is logged. The text colour comes from the game's shared values file, not from the
 * record.
 */
#include "game/vehicles/data/VehicleMatrixDisplayData.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "game/core/StringTable.h"

#include <cmath>

namespace {

constexpr const char* OWNER = "VehicleMatrixDisplayData";

void ReadFloatAbove(TiXmlElement* pData, const char* szName, float& value, float fAbove, float fMost)
{
    float fRead = value;
    if (!XMLHelper::Exchange_Float(pData, szName, fRead, false))
        return;
    // The lower bound is excluded and the upper included: a ratio of 16 is stored, while 0 or 20
    // leaves the default 4. NaN fails both comparisons and is rejected too.
    if (fRead > fAbove && fRead <= fMost) {
        value = fRead;
        return;
    }
    VMessageLog::Warning("%s - %s %g is not above %g and at most %g, %g is kept", OWNER, szName,
                         double(fRead), double(fAbove), double(fMost), double(value));
}

void ReadIntAtLeast(TiXmlElement* pData, const char* szName, int& value, int iLeast)
{
    int iRead = value;
    if (!XMLHelper::Exchange_Int(pData, szName, iRead, false))
        return;
    if (iRead >= iLeast) {
        value = iRead;
        return;
    }
    VMessageLog::Warning("%s - %s %d is below %d, %d is kept", OWNER, szName, iRead, iLeast, value);
}

uint32_t DisplayTextColour()
{
    TiXmlDocument values;
    return StringTable::GetColor(StringTable::Load("Strings\\GameValues.xml", values), "DisplayTextColor");
}

} // namespace

void VehicleMatrixDisplayData::Read(TiXmlElement* pData)
{
    XMLHelper::Exchange_VString(pData, "name", name, false);
    ReadFloatAbove(pData, "ratio", ratio, 0.0f, MAX_RATIO);
    XMLHelper::Exchange_Bool(pData, "lineNumber", lineNumber, false);
    XMLHelper::Exchange_Bool(pData, "lineText", lineText, false);
    XMLHelper::Exchange_VString(pData, "font", font, false);
    // Set even when pData is null, since the colour does not depend on the record.
    colour = DisplayTextColour();
    // HUGE_VALF as the upper bound leaves positive scales without a limit.
    ReadFloatAbove(pData, "numScale", numScale, 0.0f, HUGE_VALF);
    ReadIntAtLeast(pData, "numWidth", numWidth, 0);
    ReadFloatAbove(pData, "textScale1", textScale1, 0.0f, HUGE_VALF);
    ReadFloatAbove(pData, "textScale2", textScale2, 0.0f, HUGE_VALF);
    ReadIntAtLeast(pData, "textLength1", textLength1, 0);
    ReadIntAtLeast(pData, "textLength2", textLength2, 1);
}
