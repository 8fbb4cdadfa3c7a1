#include "engine/base/XMLHelper.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VStringUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tinyxml.h>
#include <type_traits>
#include <vector>

namespace {

constexpr const char* kWhitespace = " \t\r\n";
constexpr size_t kNumberTextSize = 32;

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// from_chars takes no '+', but hand-edited files have one ("+5"); a second sign stays an error.
std::string_view WithoutPlus(std::string_view text)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

// from_chars and to_chars never look at the process locale, which is why they are used here.
template <class T> bool ParseNumber(std::string_view text, T& value)
{
    text = WithoutPlus(Trimmed(text));
    T parsed{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

bool Parse(std::string_view text, int& value)
{
    return ParseNumber(text, value);
}

bool Parse(std::string_view text, float& value)
{
    // "nan" and "inf" would parse, but no setting of ours means them and they poison the simulation.
    float parsed = 0.0f;
    if (!ParseNumber(text, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool Parse(std::string_view text, bool& value)
{
    text = Trimmed(text);
    if (VStringUtil::EqualsNoCase(text, "true") || text == "1")
        value = true;
    else if (VStringUtil::EqualsNoCase(text, "false") || text == "0")
        value = false;
    else
        return false;
    return true;
}

bool Parse(std::string_view text, std::string& value)
{
    value = text;
    return true;
}

// Floats come out in the shortest form that reads back to the same value: "0.5", "1", "73.73979".
template <class T>
requires std::is_arithmetic_v<T> std::string ToText(T value)
{
    char buffer[kNumberTextSize];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string ToText(bool value)
{
    return value ? "true" : "false";
}

std::string ToText(const std::string& value)
{
    return value;
}

// All or nothing: exactly count comma-separated numbers, else the caller's values stay.
template <class T> bool ParseList(std::string_view text, T* values, int count)
{
    std::vector<T> parsed(static_cast<size_t>(count));
    size_t start = 0;
    for (size_t i = 0; i < parsed.size(); ++i) {
        const size_t comma = text.find(',', start);
        const bool last = i + 1 == parsed.size();
        if (last != (comma == std::string_view::npos))
            return false;
        const size_t length = last ? std::string_view::npos : comma - start;
        if (!Parse(text.substr(start, length), parsed[i]))
            return false;
        start = comma + 1;
    }
    std::copy(parsed.begin(), parsed.end(), values);
    return true;
}

template <class T> std::string ListText(const T* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += ToText(values[i]);
    }
    return text;
}

template <class T> bool ExchangeValue(TiXmlElement* e, const char* name, T& value, bool bWrite)
{
    if (!e || !name)
        return false;
    if (bWrite) {
        e->SetAttribute(name, ToText(value).c_str());
        return true;
    }
    const char* text = e->Attribute(name);
    return text && Parse(text, value);
}

template <class T> bool ExchangeList(TiXmlElement* e, const char* name, T* values, int count, bool bWrite)
{
    if (!e || !name || !values || count <= 0)
        return false;
    if (bWrite) {
        e->SetAttribute(name, ListText(values, count).c_str());
        return true;
    }
    const char* text = e->Attribute(name);
    return text && ParseList(text, values, count);
}

} // namespace

bool XMLHelper::LoadDocument(TiXmlDocument& doc, const std::string& path)
{
    doc.Clear();
    doc.ClearError();
    doc.SetValue(path);
    std::string contents;
    if (VFileManager::Instance().ReadFile(path, contents)) {
        doc.Parse(contents.c_str());
        if (!doc.Error() && doc.RootElement())
            return true;
    }
    // The error description is kept for the caller's message; the half-built tree is not.
    doc.Clear();
    doc.SetValue("");
    return false;
}

bool XMLHelper::SaveDocument(const TiXmlDocument& doc, const std::string& path)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    if (!doc.Accept(&printer))
        return false;
    return VFileManager::Instance().WriteFile(path, printer.Str());
}

bool XMLHelper::Exchange_Int(TiXmlElement* e, const char* name, int& value, bool bWrite)
{
    return ExchangeValue(e, name, value, bWrite);
}

bool XMLHelper::Exchange_Float(TiXmlElement* e, const char* name, float& value, bool bWrite)
{
    return ExchangeValue(e, name, value, bWrite);
}

bool XMLHelper::Exchange_Bool(TiXmlElement* e, const char* name, bool& value, bool bWrite)
{
    return ExchangeValue(e, name, value, bWrite);
}

bool XMLHelper::Exchange_VString(TiXmlElement* e, const char* name, std::string& value, bool bWrite)
{
    return ExchangeValue(e, name, value, bWrite);
}

bool XMLHelper::Exchange_Floats(TiXmlElement* e, const char* name, float* values, int count, bool bWrite)
{
    return ExchangeList(e, name, values, count, bWrite);
}

bool XMLHelper::Exchange_Ints(TiXmlElement* e, const char* name, int* values, int count, bool bWrite)
{
    return ExchangeList(e, name, values, count, bWrite);
}
