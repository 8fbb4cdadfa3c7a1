// One entry of the file manager's search list: a folder or an archive that files are looked up in
// by a path relative to it. The file manager owns them and asks each in the order they were added.
#pragma once

#include <cstddef>
#include <string>

class VDataDirectory
{
public:
    virtual ~VDataDirectory() = default;

    // relativePath uses '/' and has no leading separator.
    virtual bool Exists(const std::string& relativePath) const = 0;
    // False for a file longer than maxBytes, with pTooLong set unless the directory warned itself.
    virtual bool ReadFile(const std::string& relativePath, std::string& contents, size_t maxBytes,
                          bool* pTooLong) const = 0;
    // Absolute native path of the folder or archive, as shown by GetDataDirectories.
    virtual const std::string& GetPath() const = 0;
};
