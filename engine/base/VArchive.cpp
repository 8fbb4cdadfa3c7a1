/*
 * Writes values to, or reads them from, a byte string in memory; the file is touched only by
 * OpenForLoading and by Close after saving. Numbers are stored low byte first whatever the
 * machine's order, and object pointers as an owner and index that a resolver translates. A failure
 * sets a flag that later reads do not clear, so a caller can chain reads and check once at the
 * end.
 */
#include "engine/base/VArchive.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"

#include <bit>
#include <cstring>

namespace {

// Written with owner 0 for a null pointer; on reading, any negative index means null.
constexpr int32_t kNullIndex = -1;

} // namespace

bool VArchive::OpenForLoading(const char* szPath)
{
    // Done before the path is tried, so a failed open leaves an empty archive and not the earlier
    // contents.
    Reset(true);
    std::string bytes;
    if (!szPath || !VFileManager::Instance().ReadFile(szPath, bytes)) {
        m_bFailed = true;
        return false;
    }
    m_bytes = std::move(bytes);
    return true;
}

void VArchive::OpenForLoadingFromMemory(std::string bytes)
{
    Reset(true);
    m_bytes = std::move(bytes);
}

void VArchive::OpenForSaving(const char* szPath)
{
    Reset(false);
    // Without a path the bytes stay in memory, and Close returns true without writing.
    m_sSavePath = szPath ? szPath : "";
}

bool VArchive::Close()
{
    if (m_bLoading || m_sSavePath.empty())
        return true;
    std::string sWhy;
    const bool bWritten = VFileManager::Instance().WriteFile(m_sSavePath, m_bytes, &sWhy);
    if (!bWritten)
        VMessageLog::Warning("Archive '%s' not written: %s", m_sSavePath.c_str(), sWhy.c_str());
    // Forgetting the path keeps a second Close from writing again.
    m_sSavePath.clear();
    return bWritten;
}

void VArchive::Reset(bool bLoading)
{
    m_bytes.clear();
    m_iReadPos = 0;
    m_sSavePath.clear();
    m_bLoading = bLoading;
    m_bFailed = false;
    m_iLoadingVersion = 0;
}

bool VArchive::CanHold(int64_t iCount, size_t iBytesEach)
{
    const size_t iRemaining = GetRemaining();
    // Dividing avoids the overflow that count times size could have. With 10 bytes left and 4
    // each, 10 / 4 is 2, so a count of 2 fits and 3 fails the archive.
    const bool bFits =
        iCount >= 0 && (iBytesEach == 0 || static_cast<uint64_t>(iCount) <= iRemaining / iBytesEach);
    if (!bFits)
        m_bFailed = true;
    return bFits;
}

VArchive& VArchive::WriteRaw(const void* pData, size_t iSize)
{
    if (m_bLoading) {
        m_bFailed = true;
        return *this;
    }
    m_bytes.append(static_cast<const char*>(pData), iSize);
    return *this;
}

VArchive& VArchive::WriteLittleEndian(uint64_t value, int iBytes)
{
    char bytes[8];
    // 0x01020304 in four bytes becomes 04 03 02 01. The buffer limits iBytes to 8.
    for (int i = 0; i < iBytes; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return WriteRaw(bytes, iBytes);
}

VArchive& VArchive::ReadRaw(void* pData, size_t iSize)
{
    // A read that does not fit takes nothing: the position and the caller's buffer stay as they
    // were.
    if (!m_bLoading || iSize > GetRemaining()) {
        m_bFailed = true;
        return *this;
    }
    std::memcpy(pData, m_bytes.data() + m_iReadPos, iSize);
    m_iReadPos += iSize;
    return *this;
}

bool VArchive::ReadLittleEndian(uint64_t& value, int iBytes)
{
    unsigned char bytes[8];
    ReadRaw(bytes, iBytes);
    // The flag may come from an earlier read, so after one failure the value stays untouched even
    // if these bytes were there.
    if (m_bFailed)
        return false;
    value = 0;
    for (int i = 0; i < iBytes; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return true;
}

VArchive& VArchive::operator<<(bool value)
{
    return *this << static_cast<uint8_t>(value ? 1 : 0);
}

VArchive& VArchive::operator<<(float value)
{
    // The bit pattern is stored, so negative zero and NaN survive the round trip.
    return *this << std::bit_cast<uint32_t>(value);
}

VArchive& VArchive::operator<<(const std::string& value)
{
    *this << static_cast<int32_t>(value.size());
    // No terminator follows, since the length before it marks the end; "abc" takes 4 + 3 bytes and
    // zero bytes inside a string are kept.
    return WriteRaw(value.data(), value.size());
}

VArchive& VArchive::operator<<(const VisVector_cl& value)
{
    return *this << value.x << value.y << value.z;
}

VArchive& VArchive::operator>>(bool& value)
{
    uint8_t byte = 0;
    *this >> byte;
    if (!m_bFailed)
        value = byte != 0;
    return *this;
}

VArchive& VArchive::operator>>(int32_t& value)
{
    uint64_t raw = 0;
    if (ReadLittleEndian(raw, 4))
        value = static_cast<int32_t>(static_cast<uint32_t>(raw));
    return *this;
}

VArchive& VArchive::operator>>(uint32_t& value)
{
    uint64_t raw = 0;
    if (ReadLittleEndian(raw, 4))
        value = static_cast<uint32_t>(raw);
    return *this;
}

VArchive& VArchive::operator>>(int64_t& value)
{
    uint64_t raw = 0;
    if (ReadLittleEndian(raw, 8))
        value = static_cast<int64_t>(raw);
    return *this;
}

VArchive& VArchive::operator>>(uint64_t& value)
{
    ReadLittleEndian(value, 8);
    return *this;
}

VArchive& VArchive::operator>>(float& value)
{
    uint32_t bits = 0;
    *this >> bits;
    if (!m_bFailed)
        value = std::bit_cast<float>(bits);
    return *this;
}

VArchive& VArchive::operator>>(std::string& value)
{
    int32_t iLength = -1;
    *this >> iLength;
    // The length is checked against what is left before anything is allocated.
    if (m_bFailed || !CanHold(iLength, 1))
        return *this;
    value.assign(m_bytes.data() + m_iReadPos, static_cast<size_t>(iLength));
    m_iReadPos += static_cast<size_t>(iLength);
    return *this;
}

VArchive& VArchive::operator>>(VisVector_cl& value)
{
    // Read into a copy, so that a failure after x does not leave the caller a half-changed vector.
    VisVector_cl read = value;
    *this >> read.x >> read.y >> read.z;
    if (!m_bFailed)
        value = read;
    return *this;
}

VArchive& VArchive::WriteObjectReference(const VTypedObject* pObject)
{
    uint64_t iOwnerID = 0;
    int32_t iIndex = kNullIndex;
    // Without a resolver, or when it cannot place the object, a null reference is written. Both
    // values are set again in case the resolver changed them before giving up.
    if (pObject && !(s_pResolver && s_pResolver->GetReference(pObject, iOwnerID, iIndex))) {
        iOwnerID = 0;
        iIndex = kNullIndex;
    }
    return *this << iOwnerID << iIndex;
}

VTypedObject* VArchive::ReadObjectReference()
{
    uint64_t iOwnerID = 0;
    int32_t iIndex = kNullIndex;
    *this >> iOwnerID >> iIndex;
    // Owner and index are already consumed here, so the next read starts in the right place even
    // when the result is null.
    if (m_bFailed || iIndex < 0 || !s_pResolver)
        return nullptr;
    return s_pResolver->ResolveReference(iOwnerID, iIndex);
}
