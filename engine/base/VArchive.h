// The engine's binary archive: save games, the path network and entity records are written and
// read through it, one operator per value, little-endian (docs/formats.md). A read that finds
// fewer bytes than its value needs sets the failure flag and leaves the value as it was; every
// later read then fails too, so a reader checks the flag once after a whole record.
#pragma once

#include "engine/base/VVector.h"

#include <cstddef>
#include <cstdint>
#include <string>

class VTypedObject;

// Turns an object into the pair (owner's unique id, index) that an archive stores, and back.
// The entity manager installs the one that knows entities and their components.
class IVArchiveObjectResolver
{
public:
    virtual ~IVArchiveObjectResolver() = default;
    // False for an object the resolver cannot name (it is then written as null).
    virtual bool GetReference(const VTypedObject* pObject, uint64_t& iOwnerID, int32_t& iIndex) const = 0;
    // Null when no such object exists (yet).
    virtual VTypedObject* ResolveReference(uint64_t iOwnerID, int32_t iIndex) const = 0;
};

class VArchive
{
public:
    VArchive() = default;
    VArchive(const VArchive&) = delete;
    VArchive& operator=(const VArchive&) = delete;

    // Reads the whole file through the file manager; false (and failed) when it cannot be read.
    bool OpenForLoading(const char* szPath);
    void OpenForLoadingFromMemory(std::string bytes);
    // Collects the bytes; Close writes them to the native path in one atomic step.
    void OpenForSaving(const char* szPath);
    // Saving: false when the file could not be written (the old file then stays). Loading: true.
    bool Close();

    bool IsLoading() const { return m_bLoading; }
    bool IsSaving() const { return !m_bLoading; }
    bool IsFailed() const { return m_bFailed; }
    void SetFailed() { m_bFailed = true; }
    // The bytes written so far, or the loaded bytes.
    const std::string& GetBytes() const { return m_bytes; }
    size_t GetRemaining() const { return m_bFailed ? 0 : m_bytes.size() - m_iReadPos; }
    // For a count read from the file: false, and failed, when the rest of the archive cannot
    // hold iCount values of at least iBytesEach bytes (or the count is negative).
    bool CanHold(int64_t iCount, size_t iBytesEach);

    // The archive version the file was written with, as its reader read it.
    void SetLoadingVersion(int32_t iVersion) { m_iLoadingVersion = iVersion; }
    int32_t GetLoadingVersion() const { return m_iLoadingVersion; }

    VArchive& operator<<(uint8_t value) { return WriteRaw(&value, 1); }
    VArchive& operator<<(bool value);
    VArchive& operator<<(int32_t value) { return WriteLittleEndian(static_cast<uint64_t>(value), 4); }
    VArchive& operator<<(uint32_t value) { return WriteLittleEndian(value, 4); }
    VArchive& operator<<(int64_t value) { return WriteLittleEndian(static_cast<uint64_t>(value), 8); }
    VArchive& operator<<(uint64_t value) { return WriteLittleEndian(value, 8); }
    VArchive& operator<<(float value);
    VArchive& operator<<(const std::string& value);
    VArchive& operator<<(const char* szValue) { return *this << std::string(szValue ? szValue : ""); }
    VArchive& operator<<(const VisVector_cl& value);

    VArchive& operator>>(uint8_t& value) { return ReadRaw(&value, 1); }
    VArchive& operator>>(bool& value);
    VArchive& operator>>(int32_t& value);
    VArchive& operator>>(uint32_t& value);
    VArchive& operator>>(int64_t& value);
    VArchive& operator>>(uint64_t& value);
    VArchive& operator>>(float& value);
    VArchive& operator>>(std::string& value);
    VArchive& operator>>(VisVector_cl& value);

    // Writes when saving, reads when loading: one list of calls serves both directions.
    template <class T> VArchive& Exchange(T& value)
    {
        if (m_bLoading)
            return *this >> value;
        return *this << static_cast<const T&>(value);
    }

    // A reference to an object another record owns (a component of an entity), null included.
    VArchive& WriteObjectReference(const VTypedObject* pObject);
    // Null when the reference was null or its object does not exist.
    VTypedObject* ReadObjectReference();

    static void SetObjectResolver(const IVArchiveObjectResolver* pResolver) { s_pResolver = pResolver; }

private:
    VArchive& WriteRaw(const void* pData, size_t iSize);
    VArchive& WriteLittleEndian(uint64_t value, int iBytes);
    VArchive& ReadRaw(void* pData, size_t iSize);
    bool ReadLittleEndian(uint64_t& value, int iBytes);
    void Reset(bool bLoading);

    std::string m_bytes;
    size_t m_iReadPos = 0;
    std::string m_sSavePath;
    bool m_bLoading = false;
    bool m_bFailed = false;
    int32_t m_iLoadingVersion = 0;

    static inline const IVArchiveObjectResolver* s_pResolver = nullptr;
};
