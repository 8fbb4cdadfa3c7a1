/*
 * Looks up the text for a setting's value and steps a value through its range on a click.
 */
#include "game/ui/SettingNames.h"

#include "game/core/StringTable.h"

SettingNames::SettingNames(const TiXmlDocument& strings, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        m_names.push_back(StringTable::GetString(strings, key));
}

std::string SettingNames::Name(int iValue) const
{
    if (iValue < 0 || iValue >= Count())
        return std::to_string(iValue);
    return m_names[iValue];
}

int SettingNames::Step(int iValue, int iCount, int iButtonMask)
{
    if (iCount <= 0)
        return iValue;
    // With a count of 3, left takes 2 to 0 and right takes 0 to 2; a stray 7 becomes 0 on left and
    // 2 on right.
    const bool inRange = iValue >= 0 && iValue < iCount;
    if (iButtonMask & LEFT_BUTTON)
        return inRange && iValue + 1 < iCount ? iValue + 1 : 0;
    if (iButtonMask & RIGHT_BUTTON)
        return inRange && iValue > 0 ? iValue - 1 : iCount - 1;
    return iValue;
}
