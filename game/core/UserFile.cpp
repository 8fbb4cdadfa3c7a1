#include "game/core/UserFile.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/XMLHelper.h"

#include <tinyxml.h>

namespace {

// The first free copy; with all taken, the last, so that the first files the player lost stay.
std::string BrokenCopyName(const std::string& path)
{
    std::string name;
    for (int n = 1; n <= UserFile::MAX_BROKEN_COPIES; ++n) {
        name = path + UserFile::BROKEN_SUFFIX + std::to_string(n);
        if (!VSystemFolders::FileExists(name))
            break;
    }
    return name;
}

// The copy's name, or empty (and why) when the file could not be moved.
std::string SetAside(const std::string& path, std::string& why)
{
    const std::string aside = BrokenCopyName(path);
    return VSystemFolders::RenameFile(path, aside, &why) ? aside : std::string();
}

void KeepAside(const std::string& path, const std::string& why)
{
    std::string renameWhy;
    const std::string aside = SetAside(path, renameWhy);
    if (!aside.empty())
        VMessageLog::Warning("\"%s\" could not be read (%s); it is kept as \"%s\"", path.c_str(), why.c_str(),
                             aside.c_str());
    else
        VMessageLog::Warning("\"%s\" could not be read (%s) nor kept aside: %s", path.c_str(), why.c_str(),
                             renameWhy.c_str());
}

void NewDocument(TiXmlDocument& doc, const char* szRoot)
{
    doc.Clear();
    doc.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
    doc.InsertEndChild(TiXmlElement(szRoot));
}

// TinyXML reads some files that it prints as other text (a quote in the declaration, a Latin-1 byte
// that takes the quote after it, a bare "&" in text), and such a save is refused: the file is kept
// aside and the values go to a new one, or every save would be lost. False, with the file back in
// its place, when the new one cannot be written either.
bool SaveAfresh(const std::string& path, const char* szRoot, const UserFile::Writer& write,
                const std::string& why)
{
    TiXmlDocument doc;
    NewDocument(doc, szRoot);
    write(doc.RootElement());
    std::string renameWhy;
    const std::string aside = SetAside(path, renameWhy);
    if (aside.empty())
        return false;
    if (!XMLHelper::SaveDocument(doc, path)) {
        VSystemFolders::RenameFile(aside, path);
        return false;
    }
    VMessageLog::Warning(
        "\"%s\" cannot be saved as it is (%s); it is kept as \"%s\" and a new file is written", path.c_str(),
        why.c_str(), aside.c_str());
    return true;
}

} // namespace

bool UserFile::Load(TiXmlDocument& doc, const std::string& path, const char* szOwner)
{
    std::string why;
    if (XMLHelper::LoadDocument(doc, path, &why))
        return true;
    VMessageLog::SystemMessage("%s - cannot open: %s (%s)", szOwner, path.c_str(), why.c_str());
    if (VSystemFolders::FileExists(path))
        KeepAside(path, why);
    return false;
}

bool UserFile::Save(const std::string& path, const char* szOwner, const char* szRoot, const char* szWhat,
                    const Writer& write)
{
    TiXmlDocument doc;
    if (!VSystemFolders::FileExists(path) || !Load(doc, path, szOwner))
        NewDocument(doc, szRoot);
    write(doc.RootElement());
    std::string why;
    if (XMLHelper::SaveDocument(doc, path, &why))
        return true;
    // A file still there read as it is; one that could not be read is aside already.
    if (VSystemFolders::FileExists(path) && SaveAfresh(path, szRoot, write, why))
        return true;
    VMessageLog::Warning("%s could not be written to \"%s\": %s", szWhat, path.c_str(), why.c_str());
    return false;
}
