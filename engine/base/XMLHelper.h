// Loading and saving TinyXML documents through the file manager, and the exchange functions that let
// one list of calls both read and write a settings element. Numbers always use the C locale.
#pragma once

#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

class XMLHelper
{
public:
    // False when the file is missing or is not well-formed XML; the document is then empty.
    static bool LoadDocument(TiXmlDocument& doc, const std::string& path);
    static bool SaveDocument(const TiXmlDocument& doc, const std::string& path);

    // Reading (bWrite false): true only when the attribute exists and converts; otherwise the value
    // is left as it was. Writing: sets the attribute, in place when it exists, and returns true.
    static bool Exchange_Int(TiXmlElement* e, const char* name, int& value, bool bWrite);
    static bool Exchange_Float(TiXmlElement* e, const char* name, float& value, bool bWrite);
    static bool Exchange_Bool(TiXmlElement* e, const char* name, bool& value, bool bWrite);
    static bool Exchange_VString(TiXmlElement* e, const char* name, std::string& value, bool bWrite);
    // Lists are "1,2,3": exactly count numbers or nothing is changed.
    static bool Exchange_Floats(TiXmlElement* e, const char* name, float* values, int count, bool bWrite);
    static bool Exchange_Ints(TiXmlElement* e, const char* name, int* values, int count, bool bWrite);
};
