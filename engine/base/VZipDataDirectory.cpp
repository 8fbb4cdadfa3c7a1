#include "engine/base/VZipDataDirectory.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"

#include <zip.h>

#include <algorithm>

namespace {

constexpr zip_uint64_t kReadChunk = 64 * 1024;

} // namespace

std::unique_ptr<VZipDataDirectory> VZipDataDirectory::Open(const std::string& absolutePath)
{
    int error = 0;
    zip_t* archive = zip_open(absolutePath.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return nullptr;
    std::unique_ptr<VZipDataDirectory> directory(new VZipDataDirectory(absolutePath, archive));
    directory->IndexEntries();
    return directory;
}

VZipDataDirectory::VZipDataDirectory(std::string absolutePath, zip* archive)
    : m_path(std::move(absolutePath)), m_archive(archive)
{
}

VZipDataDirectory::~VZipDataDirectory()
{
    // Read-only: discarding frees everything without touching the file.
    zip_discard(m_archive);
}

void VZipDataDirectory::IndexEntries()
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name || !*name || name[std::char_traits<char>::length(name) - 1] == '/')
            continue;
        // The first of two names that differ only in case wins, as it would on the original system.
        m_entries.emplace(LookupKey(name), static_cast<uint64_t>(i));
    }
}

bool VZipDataDirectory::Exists(const std::string& relativePath) const
{
    uint64_t index = 0;
    return FindEntry(relativePath, index);
}

bool VZipDataDirectory::ReadFile(const std::string& relativePath, std::string& contents, size_t maxBytes,
                                 bool*) const
{
    contents.clear();
    uint64_t index = 0;
    if (!FindEntry(relativePath, index))
        return false;
    std::lock_guard lock(m_mutex);
    return ReadEntry(index, contents, std::min<uint64_t>(maxBytes, MAX_ENTRY_SIZE));
}

bool VZipDataDirectory::FindEntry(const std::string& relativePath, uint64_t& index) const
{
    const auto it = m_entries.find(LookupKey(relativePath));
    if (it == m_entries.end())
        return false;
    index = it->second;
    return true;
}

bool VZipDataDirectory::ReadEntry(uint64_t index, std::string& contents, uint64_t maxBytes) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return false;
    if (stat.size > maxBytes) {
        // Only the archive knows the entry's own spelling, so it says why here.
        VMessageLog::Warning("Zip entry '%s' in '%s' is %llu bytes, more than the %llu an entry of its kind "
                             "may have; not read",
                             zip_get_name(m_archive, index, ZIP_FL_ENC_GUESS), m_path.c_str(),
                             static_cast<unsigned long long>(stat.size),
                             static_cast<unsigned long long>(maxBytes));
        return false;
    }
    zip_file_t* file = zip_fopen_index(m_archive, index, 0);
    if (!file)
        return false;
    std::string data;
    std::string chunk(kReadChunk, '\0');
    zip_int64_t got = 0;
    // Never more than the size was checked for, whatever the compressed data holds.
    while (data.size() <= stat.size && (got = zip_fread(file, chunk.data(), kReadChunk)) > 0)
        data.append(chunk.data(), static_cast<size_t>(got));
    // A failed read, more data than the size, or a checksum mismatch at the end of the entry means
    // the data is not trustworthy.
    const bool closedCleanly = zip_fclose(file) == 0;
    if (got < 0 || data.size() > stat.size || !closedCleanly)
        return false;
    contents = std::move(data);
    return true;
}

std::string VZipDataDirectory::LookupKey(const std::string& name)
{
    std::string key;
    key.reserve(name.size());
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (!part.empty() && part != ".") {
            if (!key.empty())
                key += '/';
            key += part;
        }
        start = end + 1;
    }
    return VStringUtil::ToLower(key);
}
