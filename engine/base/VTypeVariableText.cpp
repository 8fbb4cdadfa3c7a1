/*
 * Converts variables to and from text, mostly by passing a temporary XML element to the XMLHelper
 * exchange functions. Reading puts the text into the element's attribute and lets the exchange
 * parse it; writing lets the exchange fill the attribute and then takes its text. The exchange's
 * last argument sets the direction: false reads, true writes. Strings pass through unchanged,
 * while masks and enums add their own rules around the integer form.
 */
#include "engine/base/VTypeVariableText.h"

#include "engine/base/VStringUtil.h"
#include "engine/base/XMLHelper.h"

#include <algorithm>
#include <charconv>
#include <tinyxml.h>
#include <vector>

namespace {

constexpr const char* kValue = "value";

// XMLHelper owns the text forms; a one-attribute element lets variables use exactly them.
class ValueElement
{
public:
    ValueElement() : m_element("v") {}
    explicit ValueElement(std::string_view text) : m_element("v")
    {
        m_element.SetAttribute(kValue, std::string(text));
    }
    TiXmlElement* Get() { return &m_element; }
    std::string Text() const
    {
        // The attribute is null until something sets it, and a std::string must not be built from
        // null.
        const char* text = m_element.Attribute(kValue);
        return text ? text : "";
    }

private:
    TiXmlElement m_element;
};

template <class T, class Exchange> bool ReadWith(std::string_view text, T& value, Exchange exchange)
{
    ValueElement element(text);
    return exchange(element.Get(), kValue, value, false);
}

// Taking the value by copy gives the exchange a modifiable object, which it needs because the same
// function also reads.
template <class T, class Exchange> std::string WriteWith(T value, Exchange exchange)
{
    ValueElement element;
    exchange(element.Get(), kValue, value, true);
    return element.Text();
}

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // The view still points into the caller's text. For "  ab " the first kept character is at 2
    // and the last at 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The names of a comma list, trimmed, in order.
std::vector<std::string_view> EnumNames(std::string_view names)
{
    // "Off, Low" gives "Off" and "Low". Empty places are kept so that later names do not shift: a
    // trailing comma adds an empty name, and an empty list gives one.
    std::vector<std::string_view> result;
    for (size_t comma = names.find(','); comma != std::string_view::npos; comma = names.find(',')) {
        result.push_back(Trimmed(names.substr(0, comma)));
        names.remove_prefix(comma + 1);
    }
    result.push_back(Trimmed(names));
    return result;
}

// Masks above the signed range ("4294967295"); the signed forms were tried first.
bool ReadUnsigned(std::string_view text, uint32_t& value)
{
    const std::string_view digits = Trimmed(text);
    if (digits.empty())
        return false;
    uint32_t parsed = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // The end check refuses trailing text such as "12x", and the error code refuses numbers beyond
    // 32 bits such as "4294967296". The value is assigned after both, so a failure leaves it
    // alone.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return false;
    value = parsed;
    return true;
}

} // namespace

bool VariableFromText(std::string_view text, int& value)
{
    return ReadWith(text, value, &XMLHelper::Exchange_Int);
}

bool VariableFromText(std::string_view text, uint32_t& value)
{
    int signedValue = 0;
    if (VariableFromText(text, signedValue)) {
        // The conversion keeps the bit pattern, so -1 becomes 4294967295.
        value = static_cast<uint32_t>(signedValue);
        return true;
    }
    return ReadUnsigned(text, value);
}

bool VariableFromText(std::string_view text, float& value)
{
    return ReadWith(text, value, &XMLHelper::Exchange_Float);
}

bool VariableFromText(std::string_view text, bool& value)
{
    return ReadWith(text, value, &XMLHelper::Exchange_Bool);
}

bool VariableFromText(std::string_view text, std::string& value)
{
    value = text;
    return true;
}

bool VariableFromText(std::string_view text, float (&value)[3])
{
    ValueElement element(text);
    return XMLHelper::Exchange_Floats(element.Get(), kValue, value, 3, false);
}

bool EnumFromText(std::string_view text, std::string_view names, int& value)
{
    const std::string_view name = Trimmed(text);
    // Empty text is refused before the search, as it would otherwise match an empty name in the
    // list.
    if (name.empty())
        return false;
    const std::vector<std::string_view> list = EnumNames(names);
    const auto found = std::find_if(list.begin(), list.end(), [name](std::string_view candidate) {
        return VStringUtil::EqualsNoCase(candidate, name);
    });
    int index = static_cast<int>(found - list.begin());
    // Names are tried before numbers. With "Off,Low,High", "low" gives 1 and "2" gives 2, while
    // "3" is refused because the list ends at 2. In a list such as "4,8" the text "4" is a name
    // and gives 0.
    if (found == list.end() && (!VariableFromText(name, index) || index < 0 || index >= int(list.size())))
        return false;
    value = index;
    return true;
}

std::string EnumToText(int value, std::string_view names)
{
    const std::vector<std::string_view> list = EnumNames(names);
    if (value < 0 || value >= int(list.size()))
        return VariableToText(value);
    return std::string(list[size_t(value)]);
}

std::string VariableToText(int value)
{
    return WriteWith(value, &XMLHelper::Exchange_Int);
}

std::string VariableToText(uint32_t value)
{
    // Written unsigned, so a mask with the top bit set comes out as a positive number, which
    // ReadUnsigned can read back.
    return std::to_string(value);
}

std::string VariableToText(float value)
{
    return WriteWith(value, &XMLHelper::Exchange_Float);
}

std::string VariableToText(bool value)
{
    return WriteWith(value, &XMLHelper::Exchange_Bool);
}

std::string VariableToText(const std::string& value)
{
    return value;
}

std::string VariableToText(const float (&value)[3])
{
    // The exchange works on a modifiable array in both directions, so the caller's const values
    // are copied first.
    float copy[3] = {value[0], value[1], value[2]};
    ValueElement element;
    XMLHelper::Exchange_Floats(element.Get(), kValue, copy, 3, true);
    return element.Text();
}
