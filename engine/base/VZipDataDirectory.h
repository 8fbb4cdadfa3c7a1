// A data directory that is a zip archive (".zip" or ".v"), read with libzip. Entry names are looked
// up ignoring case; the archive stays open while the directory is in the file manager's list.
#pragma once

#include "engine/base/VDataDirectory.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct zip;

class VZipDataDirectory : public VDataDirectory
{
public:
    // The largest entry that is read: a larger one is refused, from the size its headers give,
    // before anything is inflated.
    static constexpr uint64_t MAX_ENTRY_SIZE = uint64_t(256) << 20;

    // Null when the file is missing or is not a readable zip archive.
    static std::unique_ptr<VZipDataDirectory> Open(const std::string& absolutePath);
    ~VZipDataDirectory() override;

    bool Exists(const std::string& relativePath) const override;
    bool ReadFile(const std::string& relativePath, std::string& contents, size_t maxBytes,
                  bool* pTooLong) const override;
    const std::string& GetPath() const override { return m_path; }

private:
    VZipDataDirectory(std::string absolutePath, zip* archive);
    void IndexEntries();
    bool FindEntry(const std::string& relativePath, uint64_t& index) const;
    bool ReadEntry(uint64_t index, std::string& contents, uint64_t maxBytes) const;
    // "Gui\\Dialogs\\X.xml", "./gui//dialogs/x.XML" -> "gui/dialogs/x.xml"
    static std::string LookupKey(const std::string& name);

    std::string m_path;
    zip* m_archive = nullptr;
    std::unordered_map<std::string, uint64_t> m_entries;
    // libzip handles are not safe to read from two threads at once; zone streaming may do that.
    mutable std::mutex m_mutex;
};
