/*
 * Serves one folder's files by name; Exists and ReadFile both go through Locate, so they agree on
 * which file a name means.
 */
#include "engine/base/VFolderDataDirectory.h"

#include "engine/base/VDiskFile.h"
#include "engine/base/VFileManager.h"

VFolderDataDirectory::VFolderDataDirectory(std::string absolutePath) : m_path(std::move(absolutePath)) {}

bool VFolderDataDirectory::Exists(const std::string& relativePath) const
{
    return !Locate(relativePath).empty();
}

bool VFolderDataDirectory::ReadFile(const std::string& relativePath, std::string& contents, size_t maxBytes,
                                    bool* pTooLong) const
{
    const std::string path = Locate(relativePath);
    if (path.empty()) {
        contents.clear();
        return false;
    }
    return VDiskFile::ReadAll(path, contents, maxBytes, pTooLong);
}

std::string VFolderDataDirectory::Locate(const std::string& relativePath) const
{
    if (relativePath.empty())
        return {};
    // A root folder already ends in a slash, so adding another would give "//name".
    const std::string joined = m_path == "/" ? "/" + relativePath : m_path + "/" + relativePath;
    if (VDiskFile::IsRegularFile(joined))
        return joined;
    // ResolveCase leaves components it cannot find as given, so its result may still name nothing
    // and is checked again.
    const std::string resolved = VFileManager::ResolveCase(joined);
    return VDiskFile::IsRegularFile(resolved) ? resolved : std::string();
}
