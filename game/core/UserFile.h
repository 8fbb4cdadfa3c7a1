// The player's own files in the settings folder (Settings.xml, Input.xml), read and written by the
// application and the input manager: a file that does not read is set aside, never overwritten, and
// every failure says why.
#pragma once

#include <string>

class TiXmlDocument;

class UserFile
{
public:
    // False when the file cannot be read: the owner's "<owner> - cannot open:" message with the reason,
    // and a file that is there but does not read is renamed to "<name>.broken" with a warning, so that
    // the save that follows writes a new file beside it.
    static bool Load(TiXmlDocument& doc, const std::string& path, const char* szOwner);
    // The document a save writes into: the file as it is, or, when it is missing or cannot be read
    // (and is set aside as by Load), a new one with a declaration and an empty root element.
    static void LoadForSave(TiXmlDocument& doc, const std::string& path, const char* szOwner,
                            const char* szRoot);
    // False, with a warning naming what was not written, the file and the cause.
    static bool Save(const TiXmlDocument& doc, const std::string& path, const char* szWhat);

    static constexpr const char* BROKEN_SUFFIX = ".broken";
};
