// The sound layer's one contact with OpenAL Soft: a device and context, buffers and sources. When
// no device opens every call does nothing, so the layer above keeps the same state, silent.
// Internal to engine/sound; game code sees VSoundManager and VSoundObject only.
#pragma once

#include <string>

class VSoundResource;
class VisMatrix3x3;

namespace engine::detail {

// What one source should be doing this frame, as the sound object works it out.
struct SourceSettings
{
    unsigned int buffer = 0;
    float gain = 0.0f;
    float pitch = 1.0f;
    bool looped = false;
    bool positional = false;
    float position[3] = {0, 0, 0};
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

class OpenALDevice
{
public:
    enum class SourceState
    {
        Stopped,
        Playing,
        Paused
    };

    // bOpen false stays silent without trying, as a machine without sound would.
    explicit OpenALDevice(bool bOpen);
    ~OpenALDevice();
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    bool IsOpen() const { return m_pContext != nullptr; }
    const std::string& GetName() const { return m_sName; }

    unsigned int CreateBuffer(const VSoundResource& resource);
    void DeleteBuffer(unsigned int iBuffer);
    unsigned int CreateSource();
    void DeleteSource(unsigned int iSource);
    void ApplySettings(unsigned int iSource, const SourceSettings& settings);
    // Stopped rewinds; playing from stopped starts at the beginning.
    void SetState(unsigned int iSource, SourceState state);
    void SetListener(const float position[3], const VisMatrix3x3& rotation);

private:
    void MakeCurrent() const;

    void* m_pDevice = nullptr;
    void* m_pContext = nullptr;
    std::string m_sName;
};

} // namespace engine::detail
