/*
 * Values are decoded from one string held in memory. Both file-opening functions end in
 * OpenFromMemory, which starts at byte 0 with the failure flag clear. Reads then get their bytes
 * from Take, which alone moves the position forward, and decode from the pointer it returns into
 * m_bytes.
 */
#include "engine/base/VBinaryReader.h"

#include "engine/base/VFileManager.h"

#include <bit>
#include <cstring>

bool VBinaryReader::Open(const char* szPath)
{
    std::string bytes;
    const bool bRead = szPath && VFileManager::Instance().ReadFile(szPath, bytes);
    return OpenRead(bRead, std::move(bytes));
}

bool VBinaryReader::OpenDataFile(const char* szName)
{
    std::string bytes;
    const bool bRead =
        szName && VFileManager::Instance().ReadDataFile(szName, bytes, VFileManager::MAX_FILE_BYTES);
    return OpenRead(bRead, std::move(bytes));
}

bool VBinaryReader::OpenRead(bool bRead, std::string bytes)
{
    OpenFromMemory(std::move(bytes));
    // Set after OpenFromMemory, which clears the flag; in the other order a failed read would look
    // like an empty file.
    m_bFailed = !bRead;
    return bRead;
}

void VBinaryReader::OpenFromMemory(std::string bytes)
{
    m_bytes = std::move(bytes);
    m_iReadPos = 0;
    m_bFailed = false;
}

bool VBinaryReader::CanHold(int64_t iCount, size_t iBytesEach) const
{
    // Dividing avoids the overflow that iCount * iBytesEach could have: with 10 bytes left and 4
    // each, 10 / 4 = 2, so a count of 3 does not fit.
    return iCount >= 0 && (iBytesEach == 0 || static_cast<uint64_t>(iCount) <= GetRemaining() / iBytesEach);
}

const unsigned char* VBinaryReader::Take(size_t iSize)
{
    if (iSize > GetRemaining()) {
        m_bFailed = true;
        return nullptr;
    }
    const auto* pBytes = reinterpret_cast<const unsigned char*>(m_bytes.data()) + m_iReadPos;
    m_iReadPos += iSize;
    return pBytes;
}

bool VBinaryReader::ReadUInt32(uint32_t& value)
{
    const unsigned char* pBytes = Take(4);
    if (!pBytes)
        return false;
    value = uint32_t(pBytes[0]) | uint32_t(pBytes[1]) << 8 | uint32_t(pBytes[2]) << 16 |
            uint32_t(pBytes[3]) << 24;
    return true;
}

bool VBinaryReader::ReadInt32(int32_t& value)
{
    uint32_t raw;
    if (!ReadUInt32(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool VBinaryReader::ReadFloat(float& value)
{
    uint32_t raw;
    if (!ReadUInt32(raw))
        return false;
    value = std::bit_cast<float>(raw);
    return true;
}

bool VBinaryReader::ReadFloats(float* pValues, size_t iCount)
{
    // Checking the whole run first fills either all values or none, and means Take cannot return
    // null to the memcpy below.
    if (!CanHold(static_cast<int64_t>(iCount), 4)) {
        m_bFailed = true;
        return false;
    }
    if (iCount == 0) // no values, perhaps nowhere to put them
        return !m_bFailed;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pValues, Take(iCount * 4), iCount * 4);
        return true;
    }
    for (size_t i = 0; i < iCount; ++i)
        ReadFloat(pValues[i]);
    return true;
}

bool VBinaryReader::ReadFixedText(std::string& value, size_t iSize)
{
    const unsigned char* pBytes = Take(iSize);
    if (!pBytes)
        return false;
    // An 8-byte field holding "Bus" and five zeros gives length 3, yet the position has moved on
    // by 8.
    const void* pEnd = std::memchr(pBytes, 0, iSize);
    const size_t iLength =
        pEnd ? static_cast<size_t>(static_cast<const unsigned char*>(pEnd) - pBytes) : iSize;
    value.assign(reinterpret_cast<const char*>(pBytes), iLength);
    return true;
}
