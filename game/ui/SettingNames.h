// The words a settings button shows for a stored value: a table of GameStrings texts by value.
// A value outside the table, as a hand-edited Settings.xml can hold, shows as its number.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class TiXmlDocument;

class SettingNames
{
public:
    SettingNames() = default;
    // The texts of the keys, in value order, from the string table.
    SettingNames(const TiXmlDocument& strings, std::initializer_list<const char*> keys);

    std::string Name(int iValue) const;
    std::string Name(bool bValue) const { return Name(bValue ? 1 : 0); }
    int Count() const { return int(m_names.size()); }

    static constexpr int LEFT_BUTTON = 1;
    static constexpr int RIGHT_BUTTON = 2;
    // A cycling button's click over the values 0 to count - 1: the left button steps forward, the
    // right one back, both wrapping and both coming back into range from a value outside it.
    static int Step(int iValue, int iCount, int iButtonMask);

private:
    std::vector<std::string> m_names;
};
