#include "engine/base/XMLHelper.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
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
// More than the longest UTF-8 sequence TinyXML steps over (4 bytes).
constexpr size_t kParsePadding = 8;
constexpr std::string_view kIndent = "    ";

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

void ClearDocument(TiXmlDocument& doc)
{
    doc.Clear();
    doc.ClearError();
    doc.SetValue("");
}

bool IsUtf16(std::string_view text)
{
    // With or without its byte order mark, UTF-16 XML has a NUL beside its first '<'.
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
           text.starts_with(std::string_view("<\0", 2)) || text.starts_with(std::string_view("\0<", 2));
}

size_t SkipPast(std::string_view text, size_t at, std::string_view end)
{
    const size_t found = text.find(end, at);
    return found == std::string_view::npos ? found : found + end.size();
}

// Past the '>' of the tag whose name starts at `at`, quoted values skipped; each '=' outside them
// is an attribute.
size_t TagEnd(std::string_view text, size_t at, bool& bSelfClosing, int& iAttributes)
{
    char quote = 0;
    iAttributes = 0;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            ++iAttributes;
        } else if (c == '>') {
            bSelfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// TinyXML's test for the start of an element's name; every byte from 127 up counts as a letter.
bool StartsName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte >= 127;
}

struct MarkupShape
{
    int deepest = 0;        // how deep the elements nest
    int mostAttributes = 0; // the most attributes one element has
};

// The shape of the text's elements, counted no further than one past the limits. A scan of the
// markup as TinyXML splits it, not a parse: text that is not well-formed is the parser's to reject,
// and where the two could differ the scan ends a construct earlier, so it never counts too low.
MarkupShape ShapeOf(std::string_view text)
{
    const struct
    {
        std::string_view start, end;
    } kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}};
    int depth = 0;
    MarkupShape shape;
    size_t at = text.find('<');
    while (at != std::string_view::npos && shape.deepest <= XMLHelper::MAX_ELEMENT_DEPTH &&
           shape.mostAttributes <= XMLHelper::MAX_ATTRIBUTES) {
        const std::string_view rest = text.substr(at);
        const auto* skipped = std::find_if(std::begin(kSkipped), std::end(kSkipped),
                                           [&](const auto& s) { return rest.starts_with(s.start); });
        size_t next;
        if (skipped != std::end(kSkipped)) {
            next = SkipPast(text, at + skipped->start.size(), skipped->end);
        } else if (rest.starts_with("</")) {
            --depth;
            next = SkipPast(text, at, ">");
        } else if (rest.size() > 1 && StartsName(rest[1])) {
            bool bSelfClosing = false;
            int iAttributes = 0;
            next = TagEnd(text, at + 1, bSelfClosing, iAttributes);
            shape.deepest = std::max(shape.deepest, depth + 1);
            shape.mostAttributes = std::max(shape.mostAttributes, iAttributes);
            if (!bSelfClosing)
                ++depth;
        } else {
            // Declarations, processing instructions, DOCTYPE: TinyXML reads them to the first '>'.
            next = SkipPast(text, at, ">");
        }
        at = next == std::string_view::npos ? next : text.find('<', next);
    }
    return shape;
}

// No element starts before the end of this text.
bool IsProlog(std::string_view text)
{
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
        if (at + 1 < text.size() && StartsName(text[at + 1]))
            return false;
    return true;
}

// TinyXML reads a DOCTYPE only to its first '>', so an internal subset ("<!DOCTYPE a [ ... ]>")
// would end the document before its root. The subset is blanked, its line breaks kept for the
// parser's line numbers; nothing of ours declares entities or elements.
void BlankInternalSubset(std::string& text)
{
    const size_t doctype = text.find("<!DOCTYPE");
    const size_t open = doctype == std::string::npos ? doctype : text.find_first_of("[>", doctype);
    if (open == std::string::npos || text[open] != '[' ||
        !IsProlog(std::string_view(text).substr(0, doctype)))
        return;
    char quote = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quote && c == quote)
            quote = 0;
        else if (!quote && (c == '"' || c == '\''))
            quote = c;
        const bool bEnd = !quote && c == ']';
        if (c != '\n')
            text[i] = ' ';
        if (bEnd)
            return;
    }
}

std::string ParserError(const TiXmlDocument& doc)
{
    std::string why = doc.ErrorDesc();
    if (doc.ErrorRow() > 0)
        why +=
            " (line " + std::to_string(doc.ErrorRow()) + ", column " + std::to_string(doc.ErrorCol()) + ")";
    return why;
}

std::string Printed(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent(kIndent.data());
    doc.Accept(&printer);
    return printer.Str();
}

} // namespace

bool XMLHelper::LoadDocument(TiXmlDocument& doc, const std::string& path, std::string* pWhy)
{
    std::string contents, why;
    if (!VFileManager::Instance().ReadFile(path, contents, MAX_DOCUMENT_BYTES))
        why = VFileManager::Instance().Exists(path) ? "the file cannot be read" : "there is no such file";
    return ParseLoaded(doc, contents, path, why, pWhy);
}

bool XMLHelper::LoadDataDocument(TiXmlDocument& doc, const std::string& name, std::string* pWhy)
{
    // Without the caller's own warning, a refused name gets the file manager's.
    std::string contents, why;
    if (!VFileManager::Instance().ReadDataFile(name, contents, MAX_DOCUMENT_BYTES, pWhy ? &why : nullptr) &&
        why.empty())
        why = "there is no such file";
    return ParseLoaded(doc, contents, name, why, pWhy);
}

bool XMLHelper::ParseLoaded(TiXmlDocument& doc, const std::string& contents, const std::string& path,
                            std::string why, std::string* pWhy)
{
    if (why.empty() && ParseDocument(doc, contents, path, &why) && !doc.RootElement())
        why = "it has no root element";
    if (why.empty())
        return true;
    doc.Clear();
    doc.SetValue("");
    if (pWhy)
        *pWhy = why;
    return false;
}

bool XMLHelper::ParseDocument(TiXmlDocument& doc, const std::string& text, const std::string& name,
                              std::string* pWhy)
{
    ClearDocument(doc);
    doc.SetValue(name);
    std::string why;
    const MarkupShape shape = text.size() <= MAX_DOCUMENT_BYTES ? ShapeOf(text) : MarkupShape();
    if (IsUtf16(text)) {
        why = "it is UTF-16 text; only UTF-8 is read";
    } else if (text.size() > MAX_DOCUMENT_BYTES) {
        // TinyXML would take far too long over these, or run out of stack: they never reach it.
        why = "it is longer than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes";
        VMessageLog::Warning("XML file \"%s\" is longer than %zu bytes; it is not read", name.c_str(),
                             MAX_DOCUMENT_BYTES);
    } else if (shape.deepest > MAX_ELEMENT_DEPTH) {
        VMessageLog::Warning("XML file \"%s\" nests elements deeper than %d levels; it is not read",
                             name.c_str(), MAX_ELEMENT_DEPTH);
        why = "its elements nest deeper than " + std::to_string(MAX_ELEMENT_DEPTH) + " levels";
    } else if (shape.mostAttributes > MAX_ATTRIBUTES) {
        VMessageLog::Warning("XML file \"%s\" has an element with more than %d attributes; it is not read",
                             name.c_str(), MAX_ATTRIBUTES);
        why = "an element has more than " + std::to_string(MAX_ATTRIBUTES) + " attributes";
    } else {
        // TinyXML steps over a multi-byte character's whole length even when the text ends inside
        // it; the NUL bytes after the copy keep every such step inside the buffer.
        std::string padded = text;
        BlankInternalSubset(padded);
        padded.append(kParsePadding, '\0');
        doc.Parse(padded.c_str());
        if (!doc.Error())
            return true;
        why = ParserError(doc);
    }
    // The error stays for the caller's message; the half-built tree does not.
    doc.Clear();
    doc.SetValue("");
    if (pWhy)
        *pWhy = why;
    return false;
}

bool XMLHelper::SaveDocument(const TiXmlDocument& doc, const std::string& path, std::string* pWhy)
{
    const std::string text = Printed(doc);
    // Some documents print into text that reads back as another document, or not at all (a quote
    // in the declaration): the old file is better than that.
    const auto readsBack = [&](const std::string& written) -> std::string {
        TiXmlDocument again;
        std::string why;
        if (!ParseDocument(again, written, path, &why))
            return "the saved text would not read back: " + why;
        if (Printed(again) != text)
            return "the saved text would read back as a different document";
        return {};
    };
    return VFileManager::Instance().WriteFile(path, text, pWhy, readsBack);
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
