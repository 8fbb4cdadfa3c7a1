// The sound layer: sound objects made from files, the groups 'AMBI', 'EFFC', 'MUSC', 'VOIC' with
// volume and pause, and the frame step that runs play clocks and fades and hands them to OpenAL
// Soft. Without an audio device it keeps the same state, silent; tests use the null output.
#pragma once

#include "engine/base/VFourCC.h"
#include "engine/base/VRefCounter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class VSoundObject;
class VSoundResource;

namespace engine::detail {
class OpenALDevice;
}

class VSoundManager
{
public:
    static constexpr uint32_t GROUP_AMBIENT = VFourCC("AMBI");
    static constexpr uint32_t GROUP_EFFECTS = VFourCC("EFFC");
    static constexpr uint32_t GROUP_MUSIC = VFourCC("MUSC");
    static constexpr uint32_t GROUP_VOICE = VFourCC("VOIC");

    enum class Device
    {
        Default, // the system's default output; silent when none opens
        None     // never opens one, as on a machine without sound
    };

    // The engine's manager on the default device, stepped by every engine frame.
    static VSoundManager& Instance();

    explicit VSoundManager(Device device);
    ~VSoundManager();
    VSoundManager(const VSoundManager&) = delete;
    VSoundManager& operator=(const VSoundManager&) = delete;

    bool HasDevice() const;
    std::string GetDeviceName() const;

    // A new sound object listed here; null (with a warning) when the file cannot be read. The
    // resource flags are the file's (none are used yet); the instance flags are VSoundObject's
    // FLAG_ values; the priority is kept for the mixer.
    VSoundObject* CreateSoundInstance(const char* szFile, int iResourceFlags, int iInstanceFlags,
                                      int iPriority);
    int GetInstanceCount() const { return static_cast<int>(m_instances.size()); }
    VSoundObject* GetInstance(int iIndex) const;
    void DisposeAllInstances();

    // A file is decoded once and shared; the cache keeps it until purged.
    VSoundResource* LoadResource(const char* szFile);
    int GetResourceCount() const { return static_cast<int>(m_resources.size()); }
    // Drops the files no sound object uses any more.
    void PurgeUnusedResources();

    static bool IsKnownGroup(uint32_t iGroup);
    // False, changing nothing, for a code that is not one of the four groups. Volumes are kept
    // in [0, 1]; a value that is not a number is ignored.
    bool SetGroupVolume(uint32_t iGroup, float fVolume);
    // 1 for no group or an unknown one.
    float GetGroupVolume(uint32_t iGroup) const;
    bool SetGroupPaused(uint32_t iGroup, bool bPaused);
    bool IsGroupPaused(uint32_t iGroup) const;
    // Every group at once; a modal window pauses them all.
    void PauseAllGroups(bool bPaused);
    bool AreAllGroupsPaused() const;

    // What the device is given for the sound: its current volume times its group's volume.
    float GetEffectiveVolume(const VSoundObject& sound) const;

    // One frame: play clocks and fades (frozen in paused groups), one-shots that ended leave,
    // and the device follows; the listener is the main render context's camera.
    void Update(float fTimeDifference);

private:
    friend class VSoundObject;

    struct Group
    {
        uint32_t code;
        float volume;
        bool paused;
    };

    Group* FindGroup(uint32_t iGroup);
    const Group* FindGroup(uint32_t iGroup) const;
    void RemoveInstance(VSoundObject* pSound);
    void UpdateDevice(VSoundObject& sound, bool bGroupPaused);
    static std::string CacheKey(const char* szFile);

    std::unique_ptr<engine::detail::OpenALDevice> m_pDevice;
    std::vector<VSmartPtr<VSoundObject>> m_instances;
    std::vector<VSmartPtr<VSoundObject>> m_walked; // the frame's walk over the sounds
    std::map<std::string, VSmartPtr<VSoundResource>> m_resources;
    Group m_groups[4];
};
