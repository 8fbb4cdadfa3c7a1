/*
 * Owns one output device with its context and turns the sound layer's settings into OpenAL calls.
 * The constructor gets both or leaves both null, and the calls that create, change or delete
 * something test that first, so a silent device hands out 0 as the id of a buffer or source and
 * ignores work on it. They then make this object's context current, because OpenAL acts on
 * whichever context is current. A source is created once, gets its settings through ApplySettings
 * and is started, paused or stopped apart from them by SetState.
 */
#include "engine/sound/VOpenALDevice.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VisMatrix3x3.h"
#include "engine/sound/VAlsaErrorSilencer.h"
#include "engine/sound/VSoundResource.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace engine::detail {

namespace {

ALCdevice* Device(void* p)
{
    return static_cast<ALCdevice*>(p);
}

ALCcontext* Context(void* p)
{
    return static_cast<ALCcontext*>(p);
}

} // namespace

OpenALDevice::OpenALDevice(bool bOpen)
{
    if (!bOpen)
        return;
    const VAlsaErrorSilencer quiet; // while the device opens
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context) {
        // The members are still null here, so the destructor would not close this device.
        if (device)
            alcCloseDevice(device);
        VMessageLog::SystemMessage("Sound: no audio device could be opened; sounds stay silent");
        return;
    }
    m_pDevice = device;
    m_pContext = context;
    MakeCurrent();
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    m_sName = name ? name : "";
    // Fade distances mean: full volume up to the near one, silent from the far one on.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
}

OpenALDevice::~OpenALDevice()
{
    if (!IsOpen())
        return;
    // The order matters: a context must not be current when it is destroyed, and a device closes
    // only once its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(m_pContext));
    alcCloseDevice(Device(m_pDevice));
}

void OpenALDevice::MakeCurrent() const
{
    if (alcGetCurrentContext() != Context(m_pContext))
        alcMakeContextCurrent(Context(m_pContext));
}

unsigned int OpenALDevice::CreateBuffer(const VSoundResource& resource)
{
    if (!IsOpen() || resource.GetSamples().empty())
        return 0;
    MakeCurrent();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL pans and fades mono buffers only; a stereo file sounds the same from everywhere, even
    // with a position.
    const ALenum format = resource.GetChannelCount() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, resource.GetSamples().data(),
                 ALsizei(resource.GetSamples().size() * sizeof(int16_t)), resource.GetSampleRate());
    return alGetError() == AL_NO_ERROR ? buffer : 0;
}

void OpenALDevice::DeleteBuffer(unsigned int iBuffer)
{
    if (!IsOpen() || iBuffer == 0)
        return;
    MakeCurrent();
    ALuint buffer = iBuffer;
    alDeleteBuffers(1, &buffer);
}

unsigned int OpenALDevice::CreateSource()
{
    if (!IsOpen())
        return 0;
    MakeCurrent();
    ALuint source = 0;
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR ? source : 0;
}

void OpenALDevice::DeleteSource(unsigned int iSource)
{
    if (!IsOpen() || iSource == 0)
        return;
    MakeCurrent();
    ALuint source = iSource;
    // A playing source refuses a change of buffer, so it stops first; letting go of the buffer
    // then allows that buffer to be deleted.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

void OpenALDevice::ApplySettings(unsigned int iSource, const SourceSettings& settings)
{
    if (!IsOpen() || iSource == 0)
        return;
    MakeCurrent();
    ALint current = 0;
    alGetSourcei(iSource, AL_BUFFER, &current);
    // Set only on a change: OpenAL rejects a new buffer on a playing or paused source, and these
    // settings arrive again every frame.
    if (ALuint(current) != settings.buffer)
        alSourcei(iSource, AL_BUFFER, ALint(settings.buffer));
    alSourcef(iSource, AL_GAIN, settings.gain);
    alSourcef(iSource, AL_PITCH, settings.pitch > 0.0f ? settings.pitch : 1.0f);
    alSourcei(iSource, AL_LOOPING, settings.looped ? AL_TRUE : AL_FALSE);
    // A sound without a place plays at the listener, neither panned nor faded by distance.
    alSourcei(iSource, AL_SOURCE_RELATIVE, settings.positional ? AL_FALSE : AL_TRUE);
    const float origin[3] = {0, 0, 0};
    alSourcefv(iSource, AL_POSITION, settings.positional ? settings.position : origin);
    // The gain falls in a straight line between the two distances: with 200 and 1000, a sound 600
    // away plays at half its gain. Without a usable range the rolloff of 0 below keeps it at full
    // gain, still panned.
    if (settings.positional && settings.maxDistance > settings.minDistance) {
        alSourcef(iSource, AL_REFERENCE_DISTANCE, settings.minDistance > 0.0f ? settings.minDistance : 1.0f);
        alSourcef(iSource, AL_MAX_DISTANCE, settings.maxDistance);
        alSourcef(iSource, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        alSourcef(iSource, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void OpenALDevice::SetState(unsigned int iSource, SourceState state)
{
    if (!IsOpen() || iSource == 0)
        return;
    MakeCurrent();
    switch (state) {
    case SourceState::Stopped:
        alSourceStop(iSource);
        alSourceRewind(iSource);
        break;
    case SourceState::Playing:
        // Resumes a paused source where it was, but starts a playing one over, so callers send
        // this only on a change or for a restart.
        alSourcePlay(iSource);
        break;
    case SourceState::Paused:
        alSourcePause(iSource);
        break;
    }
}

void OpenALDevice::SetListener(const float position[3], const VisMatrix3x3& rotation)
{
    if (!IsOpen())
        return;
    MakeCurrent();
    float forward[3], up[3];
    // Column 0 of the rotation serves as the viewing direction and column 2 as up; OpenAL takes
    // the two as six floats in that order.
    rotation.GetColumn(0, forward);
    rotation.GetColumn(2, up);
    const float orientation[6] = {forward[0], forward[1], forward[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace engine::detail
