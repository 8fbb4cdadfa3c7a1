// The sound decoder against files whose headers claim more than they hold, or that last too long.
#include "engine/base/VFileManager.h"
#include "engine/sound/VSoundResource.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A second of mono FLAC whose stream header then claims 2^36 - 1 frames, 1 TB of samples.
std::string FlacClaimingBillionsOfFrames(const std::string& path)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(8000, 1000);
    sf_writef_short(pFile, samples.data(), sf_count_t(samples.size()));
    sf_close(pFile);
    std::string bytes = ReadBytes(path);
    // "fLaC", the block header, then STREAMINFO: the 36-bit total starts in the low nibble of its
    // 14th byte.
    constexpr size_t kTotalSamples = 4 + 4 + 13;
    bytes[kTotalSamples] = char(bytes[kTotalSamples] | 0x0F);
    for (size_t i = 1; i <= 4; ++i)
        bytes[kTotalSamples + i] = char(0xFF);
    return bytes;
}

// A second of WAV whose data chunk claims four gigabytes.
std::string WavClaimingGigabytes(const std::string& path)
{
    WriteTestWav(path, 1.0f);
    std::string bytes = ReadBytes(path);
    const size_t dataSize = bytes.find("data") + 4;
    for (size_t i = 0; i < 4; ++i)
        bytes[dataSize + i] = char(i == 3 ? 0x7F : 0xFF);
    return bytes;
}

class SoundResourceTest : public ::testing::Test
{
protected:
    void SetUp() override { VFileManager::Instance().AddDataDirectory(m_dir.Path()); }

    ScopedDataDirectories m_directories;
    TempDir m_dir;
};

TEST_F(SoundResourceTest, AHeaderClaimingBillionsOfFramesReadsWhatTheFileHoldsAndALongFileIsRefused)
{
    WriteBytes(m_dir / "Forever.flac", FlacClaimingBillionsOfFrames(m_dir / "Forever.flac"));
    WriteBytes(m_dir / "Huge.wav", WavClaimingGigabytes(m_dir / "Huge.wav"));
    WriteTestWav(m_dir / "TooLong.wav", 601.0f); // past the ten minutes a sound may last
    const struct
    {
        const char* szFile;
        bool bLoads;
    } cases[] = {{"Forever.flac", true}, {"Huge.wav", true}, {"TooLong.wav", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        MessageCapture log;
        VSoundResource* pSound = VSoundResource::LoadFromFile(c.szFile);
        EXPECT_EQ(pSound != nullptr, c.bLoads);
        if (pSound) {
            // What the file holds, not what its header claimed.
            EXPECT_NEAR(pSound->GetDuration(), 1.0f, 0.01f);
            pSound->AddRef();
            pSound->Release();
            continue;
        }
        ASSERT_EQ(log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(log.All()[0].text.find(c.szFile), std::string::npos) << log.All()[0].text;
    }
}

} // namespace
