#include "engine/sound/VSoundResource.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// libsndfile reads from the file manager's copy in memory through these.
struct MemoryFile
{
    const std::string* contents;
    sf_count_t position;
};

sf_count_t Length(void* user)
{
    return sf_count_t(static_cast<MemoryFile*>(user)->contents->size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = sf_count_t(file->contents->size());
    const sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? size : 0;
    file->position = std::clamp(base + offset, sf_count_t(0), size);
    return file->position;
}

sf_count_t Read(void* destination, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t left = sf_count_t(file->contents->size()) - file->position;
    const sf_count_t n = std::clamp(count, sf_count_t(0), left);
    std::memcpy(destination, file->contents->data() + file->position, size_t(n));
    file->position += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

std::vector<int16_t> MixDown(const std::vector<int16_t>& samples, int channels)
{
    std::vector<int16_t> mono(samples.size() / size_t(channels));
    for (size_t frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[frame * size_t(channels) + size_t(c)];
        mono[frame] = int16_t(sum / channels);
    }
    return mono;
}

} // namespace

VSoundResource* VSoundResource::LoadFromFile(const char* szFile)
{
    std::string contents;
    if (!szFile || !*szFile || !VFileManager::Instance().ReadFile(szFile, contents)) {
        VMessageLog::Warning("Sound file '%s' could not be opened", szFile ? szFile : "");
        return nullptr;
    }
    auto* pResource = new VSoundResource;
    pResource->m_sFileName = szFile;
    if (!pResource->Decode(contents)) {
        VMessageLog::Warning("Sound file '%s' holds no sound that can be read", szFile);
        delete pResource;
        return nullptr;
    }
    return pResource;
}

bool VSoundResource::Decode(const std::string& contents)
{
    SF_VIRTUAL_IO io = {&Length, &Seek, &Read, &Write, &Tell};
    MemoryFile file{&contents, 0};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound)
        return false;
    std::vector<int16_t> samples(size_t(std::max<sf_count_t>(info.frames, 0)) * size_t(info.channels));
    const sf_count_t frames = info.channels > 0 ? sf_readf_short(sound, samples.data(), info.frames) : 0;
    sf_close(sound);
    if (frames <= 0 || info.samplerate <= 0)
        return false;
    samples.resize(size_t(frames) * size_t(info.channels));
    m_iChannels = info.channels > 2 ? 1 : info.channels;
    m_samples = info.channels > 2 ? MixDown(samples, info.channels) : std::move(samples);
    m_iSampleRate = info.samplerate;
    return true;
}

float VSoundResource::GetDuration() const
{
    if (m_iChannels <= 0 || m_iSampleRate <= 0)
        return 0.0f;
    return float(m_samples.size() / size_t(m_iChannels)) / float(m_iSampleRate);
}

void VSoundResource::SetDefaultVolume(float fVolume)
{
    if (!std::isnan(fVolume))
        m_fDefaultVolume = std::clamp(fVolume, 0.0f, 1.0f);
}
