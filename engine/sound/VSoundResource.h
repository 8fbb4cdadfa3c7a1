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
    bool Decode(const std::string& contents);

    std::string m_sFileName;
    int m_iChannels = 0;
    int m_iSampleRate = 0;
    std::vector<int16_t> m_samples;
    float m_fDefaultVolume = 1.0f;
    unsigned int m_iDeviceBuffer = 0;
};
