// A sound file decoded once into 16-bit samples and shared by every sound object made from it.
// Files come through the file manager, so data-directory paths with '\' and any letter case
// work; libsndfile decodes WAV, FLAC, OGG and the other formats it knows.
#pragma once

#include "engine/base/VRefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

class VSoundResource : public VRefCounter
{
public:
    // The longest sound that is decoded, the fastest sample rate and the most channels a file may
    // have: engine loops, announcements and music all fit with room. A longer file is refused with
    // a warning once its frames pass the cap, whatever its header claimed.
    static constexpr int MAX_SECONDS = 600;
    static constexpr int MAX_SAMPLE_RATE = 192000;
    static constexpr int MAX_CHANNELS = 8;

    // Null, with a warning naming the file, when it is missing or holds no sound libsndfile reads.
    static VSoundResource* LoadFromFile(const char* szFile);

    const std::string& GetFileName() const { return m_sFileName; }
    // One or two; files with more channels are mixed down to one.
    int GetChannelCount() const { return m_iChannels; }
    int GetSampleRate() const { return m_iSampleRate; }
    // Interleaved frames.
    const std::vector<int16_t>& GetSamples() const { return m_samples; }
    float GetDuration() const;

    // The volume a new sound object made from this file starts with.
    void SetDefaultVolume(float fVolume);
    float GetDefaultVolume() const { return m_fDefaultVolume; }

    // The device's copy of the samples; 0 without a device. Set and cleared by the sound manager.
    unsigned int GetDeviceBuffer() const { return m_iDeviceBuffer; }
    void SetDeviceBuffer(unsigned int iBuffer) { m_iDeviceBuffer = iBuffer; }

protected:
    ~VSoundResource() override = default;

private:
    VSoundResource() = default;
    // Empty when the sound was read, else what the warning says about the file.
    std::string Decode(const std::string& contents);
    // False when the frames run past MAX_SECONDS.
    bool ReadFrames(struct sf_private_tag* pSound, int iChannels, int iSampleRate);

    std::string m_sFileName;
    int m_iChannels = 0;
    int m_iSampleRate = 0;
    std::vector<int16_t> m_samples;
    float m_fDefaultVolume = 1.0f;
    unsigned int m_iDeviceBuffer = 0;
};
