// Sequential reads from a little-endian binary file held whole in memory, for formats that are
// a flat run of 32-bit numbers and fixed-width texts (the rail route point files). No read goes
// past the end: a read that does not fit fails, leaves its value as it was and fails every later
// read too, so a reader checks once after a whole record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class VBinaryReader
{
public:
    // Reads the file through the file manager; false (and failed) when it cannot be read.
    bool Open(const char* szPath);
    // The same for a file that a data file names: found in the data directories only, a name
    // that would leave them refused with the file manager's warning (VFileManager::ReadDataFile).
    bool OpenDataFile(const char* szName);
    void OpenFromMemory(std::string bytes);

    bool IsFailed() const { return m_bFailed; }
    size_t GetRemaining() const { return m_bFailed ? 0 : m_bytes.size() - m_iReadPos; }
    // For a count read from the file: whether the rest can hold that many values of iBytesEach
    // bytes. A negative count never fits.
    bool CanHold(int64_t iCount, size_t iBytesEach) const;

    bool ReadInt32(int32_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadFloat(float& value);
    bool ReadFloats(float* pValues, size_t iCount);
    // A text field of exactly iSize bytes: the text ends at the first zero byte, or fills the
    // field when there is none.
    bool ReadFixedText(std::string& value, size_t iSize);

private:
    bool OpenRead(bool bRead, std::string bytes);
    // Marks the reader failed when iSize bytes are not left; else hands them out and moves on.
    const unsigned char* Take(size_t iSize);

    std::string m_bytes;
    size_t m_iReadPos = 0;
    bool m_bFailed = false;
};
