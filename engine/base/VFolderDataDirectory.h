// A data directory that is a folder on disk. Names are matched ignoring case when the exact spelling
// is missing, because the data was authored on a file system that does not care about case.
#pragma once

#include "engine/base/VDataDirectory.h"

class VFolderDataDirectory : public VDataDirectory
{
public:
    explicit VFolderDataDirectory(std::string absolutePath);

    bool Exists(const std::string& relativePath) const override;
    bool ReadFile(const std::string& relativePath, std::string& contents, size_t maxBytes,
                  bool* pTooLong) const override;
    const std::string& GetPath() const override { return m_path; }

private:
    // Native path of the file on disk, or empty when there is no such file.
    std::string Locate(const std::string& relativePath) const;

    std::string m_path;
};
