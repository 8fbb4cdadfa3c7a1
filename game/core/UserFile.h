// The player's own files in the settings folder (Settings.xml, Input.xml), read and written by the
// application and the input manager: a file that does not read is set aside, never overwritten, and
// every failure says why.
#pragma once

#include <functional>
#include <string>

class TiXmlDocument;
class TiXmlElement;

class UserFile
{
public:
    // Puts the owner's values into the root element of a document.
    using Writer = std::function<void(TiXmlElement* pRoot)>;

    // False when the file cannot be read: the owner's "<owner> - cannot open:" message with the reason,
    // and a file that is there but does not read is set aside as a broken copy with a warning, so that
    // the save that follows writes a new file beside it.
    static bool Load(TiXmlDocument& doc, const std::string& path, const char* szOwner);
    // Writes the values into the file as it is, keeping what else it holds, or into a new document with
    // a declaration and an empty root element when it is missing or cannot be read (set aside as by
    // Load). A file that reads but cannot be saved as it is (its save would not read back the same) is
    // set aside as a broken copy and the values go to a new document, with a warning. False, with a
    // warning naming what was not written, the file and the cause, when nothing could be written.
    static bool Save(const std::string& path, const char* szOwner, const char* szRoot, const char* szWhat,
                     const Writer& write);

    // The broken copies are "<name>.broken.1" and on: the first are kept, and once there are
    // MAX_BROKEN_COPIES the newest takes the last one's place.
    static constexpr const char* BROKEN_SUFFIX = ".broken.";
    static constexpr int MAX_BROKEN_COPIES = 5;
};
