// Loading and saving TinyXML documents through the file manager, and the exchange functions that let
// one list of calls both read and write a settings element. Numbers always use the C locale.
// Every XML text of the engine and the game is parsed here, so that no reader runs past its buffer
// or nests deeper than the stack allows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

class XMLHelper
{
public:
    // Far deeper than any data file; TinyXML recurses once per level while parsing, printing and
    // freeing, and the scene and prefab readers do too.
    static constexpr int MAX_ELEMENT_DEPTH = 256;
    // TinyXML's time grows with the square of an element's attributes, and with the text's length;
    // a data file has a few dozen per element and stays far below a megabyte. Larger documents are
    // refused, with a warning, before the parser sees them.
    static constexpr int MAX_ATTRIBUTES = 1024;
    static constexpr size_t MAX_DOCUMENT_BYTES = size_t(16) << 20;

    // False when the file is missing, is not well-formed XML or has no root element; the document is
    // then empty and pWhy (when given) says why, with the parser's error and line.
    static bool LoadDocument(TiXmlDocument& doc, const std::string& path, std::string* pWhy = nullptr);
    // The same for a document that a data file or the player's settings name (a dialog's layout):
    // it is found in the data directories only (VFileManager::ReadDataFile). Without pWhy a name
    // that would leave them is warned about by the file manager.
    static bool LoadDataDocument(TiXmlDocument& doc, const std::string& name, std::string* pWhy = nullptr);
    // The same for text already read; a document without a root element parses. The name is the
    // file named in the warning about too deep a nesting.
    static bool ParseDocument(TiXmlDocument& doc, const std::string& text, const std::string& name,
                              std::string* pWhy = nullptr);
    // Refused, leaving any old file as it was, when the written file would not read back as the same
    // document; pWhy says why a save failed.
    static bool SaveDocument(const TiXmlDocument& doc, const std::string& path, std::string* pWhy = nullptr);

    // Reading (bWrite false): true only when the attribute exists and converts; otherwise the value
    // is left as it was. Writing: sets the attribute, in place when it exists, and returns true.
    static bool Exchange_Int(TiXmlElement* e, const char* name, int& value, bool bWrite);
    static bool Exchange_Float(TiXmlElement* e, const char* name, float& value, bool bWrite);
    static bool Exchange_Bool(TiXmlElement* e, const char* name, bool& value, bool bWrite);
    static bool Exchange_VString(TiXmlElement* e, const char* name, std::string& value, bool bWrite);
    // Lists are "1,2,3": exactly count numbers or nothing is changed.
    static bool Exchange_Floats(TiXmlElement* e, const char* name, float* values, int count, bool bWrite);
    static bool Exchange_Ints(TiXmlElement* e, const char* name, int* values, int count, bool bWrite);

private:
    // why: what went wrong reading the file, empty when it was read.
    static bool ParseLoaded(TiXmlDocument& doc, const std::string& contents, const std::string& path,
                            std::string why, std::string* pWhy);
};
