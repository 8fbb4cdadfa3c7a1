/*
 * Turns a sound file into 16-bit samples held in memory. LoadFromFile gets the file's bytes from
 * the file manager, and Decode hands them to libsndfile through the callbacks below, so the
 * library never opens a path itself. ReadFrames then pulls the samples in pieces and enforces the
 * length cap. A failure travels up as a text fragment, which LoadFromFile completes into one
 * warning before it returns null.
 */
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
    // Not owned: the string has to outlive the open sound. Decode keeps both alive until sf_close.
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
    // Any whence other than SEEK_CUR and SEEK_END counts from the start. In a file of 1000 bytes,
    // SEEK_END with -44 gives 956, and SEEK_CUR from 990 with 50 stops at 1000.
    const sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? size : 0;
    file->position = std::clamp(base + offset, sf_count_t(0), size);
    return file->position;
}

sf_count_t Read(void* destination, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    // Seek and Read keep the position between 0 and the size, so this is never negative and the
    // clamp below has a valid range. At the end it is 0 and the read returns 0.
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

// Frames decoded at a time: the header's frame count is only a claim (an MP3 may not know it, a
// cut or forged file claims more than it holds), so nothing is allocated from it.
constexpr sf_count_t kPieceFrames = 16384;

void AppendMixedDown(std::vector<int16_t>& mono, const int16_t* pSamples, sf_count_t frames, int channels)
{
    for (sf_count_t frame = 0; frame < frames; ++frame) {
        // Eight channels of 16-bit values fit easily in an int, and the average is back in 16-bit
        // range. The division drops the fraction: 100, 200 and 301 give 200.
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += pSamples[frame * channels + c];
        mono.push_back(int16_t(sum / channels));
    }
}

} // namespace

VSoundResource* VSoundResource::LoadFromFile(const char* szFile)
{
    std::string contents, why;
    if (!szFile || !*szFile ||
        !VFileManager::Instance().ReadDataFile(szFile, contents, VFileManager::MAX_SOUND_BYTES, &why)) {
        VMessageLog::Warning("Sound file '%s' could not be opened%s", szFile ? szFile : "",
                             why.empty() ? "" : (": " + why).c_str());
        return nullptr;
    }
    auto* pResource = new VSoundResource;
    pResource->m_sFileName = szFile;
    const std::string fault = pResource->Decode(contents);
    if (!fault.empty()) {
        VMessageLog::Warning("Sound file '%s' %s", szFile, fault.c_str());
        // Nobody else has seen the object yet, so it is deleted directly; the protected destructor
        // is reachable from this member.
        delete pResource;
        return nullptr;
    }
    return pResource;
}

std::string VSoundResource::Decode(const std::string& contents)
{
    // The entries must stand in the order the struct declares them: length, seek, read, write,
    // tell.
    SF_VIRTUAL_IO io = {&Length, &Seek, &Read, &Write, &Tell};
    MemoryFile file{&contents, 0};
    // libsndfile expects the format field to be zero when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    const std::string unreadable = "holds no sound that can be read";
    if (!sound)
        return unreadable;
    // Checked before ReadFrames, which sizes its buffer by the channel count and its cap by the
    // sample rate.
    const bool bFormat = info.channels > 0 && info.channels <= MAX_CHANNELS && info.samplerate > 0 &&
                         info.samplerate <= MAX_SAMPLE_RATE;
    const bool bTooLong = bFormat && !ReadFrames(sound, info.channels, info.samplerate);
    sf_close(sound);
    if (bTooLong)
        return "is longer than the " + std::to_string(MAX_SECONDS) +
               " seconds a sound may last; it is not played";
    // A valid header with no frames behind it also counts as unreadable.
    return bFormat && !m_samples.empty() ? std::string() : unreadable;
}

bool VSoundResource::ReadFrames(SNDFILE* pSound, int iChannels, int iSampleRate)
{
    // At 44100 Hz this is 26,460,000 frames. A sound of exactly that length still passes; one
    // frame more is refused.
    const sf_count_t maxFrames = sf_count_t(MAX_SECONDS) * iSampleRate;
    std::vector<int16_t> piece(size_t(kPieceFrames) * size_t(iChannels));
    sf_count_t total = 0, got = 0;
    m_samples.clear();
    while ((got = sf_readf_short(pSound, piece.data(), kPieceFrames)) > 0) {
        // Counted before the piece is appended, so the samples never grow past the cap.
        total += got;
        if (total > maxFrames) {
            m_samples.clear();
            return false;
        }
        if (iChannels > 2)
            AppendMixedDown(m_samples, piece.data(), got, iChannels);
        else
            m_samples.insert(m_samples.end(), piece.begin(), piece.begin() + got * iChannels);
    }
    m_iChannels = iChannels > 2 ? 1 : iChannels;
    m_iSampleRate = iSampleRate;
    return true;
}

float VSoundResource::GetDuration() const
{
    if (m_iChannels <= 0 || m_iSampleRate <= 0)
        return 0.0f;
    // The samples are interleaved, so dividing by the channels gives frames: 88200 stereo samples
    // at 44100 Hz are 44100 frames, or 1 second.
    return float(m_samples.size() / size_t(m_iChannels)) / float(m_iSampleRate);
}

void VSoundResource::SetDefaultVolume(float fVolume)
{
    // std::clamp would hand a NaN straight back, so a NaN leaves the old volume in place.
    if (!std::isnan(fVolume))
        m_fDefaultVolume = std::clamp(fVolume, 0.0f, 1.0f);
}
