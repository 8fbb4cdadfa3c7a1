/*
 * Keeps the list of live sounds, the cache of decoded files and the four groups, and moves the
 * sounds on once a frame. CreateSoundInstance takes a file from the cache, makes a sound on it and
 * gives it a device source; after that Play, Stop and the fades change only the sound's own state.
 * Update carries that state to the device: it places the listener, advances the clocks, sends
 * settings and state changes, then drops sounds that have finished. The list and the cache hold
 * counted references, so a sound or file can outlive its place here. RemoveInstance is the one way
 * out of the list.
 */
#include "engine/sound/VSoundManager.h"

#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/sound/VOpenALDevice.h"
#include "engine/sound/VSoundObject.h"
#include "engine/sound/VSoundResource.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using engine::detail::OpenALDevice;

namespace {

// Set by Instance alone; a manager built directly is not stepped by the frame hook, and its owner
// calls Update.
VSoundManager* g_pEngineManager = nullptr;

void StepEngineManager(float fTimeDifference)
{
    if (g_pEngineManager)
        g_pEngineManager->Update(fTimeDifference);
}

// 0 is also where a sound's m_iDeviceState starts, so a new source counts as stopped and needs no
// call until it plays.
constexpr int STATE_STOPPED = 0;
constexpr int STATE_PLAYING = 1;
constexpr int STATE_PAUSED = 2;

OpenALDevice::SourceState ToSourceState(int iState)
{
    return iState == STATE_PLAYING  ? OpenALDevice::SourceState::Playing
           : iState == STATE_PAUSED ? OpenALDevice::SourceState::Paused
                                    : OpenALDevice::SourceState::Stopped;
}

} // namespace

VSoundManager& VSoundManager::Instance()
{
    static VSoundManager manager(Device::Default);
    // The pointer doubles as the mark that the hook is in place, so later calls do not add it
    // again.
    if (!g_pEngineManager) {
        g_pEngineManager = &manager;
        VisFrameHooks::Add(VisFrameHooks::Stage::AfterFrameRendered, &StepEngineManager);
    }
    return manager;
}

VSoundManager::VSoundManager(Device device)
    : m_pDevice(std::make_unique<OpenALDevice>(device == Device::Default)), m_groups{
                                                                                {GROUP_AMBIENT, 1.0f, false},
                                                                                {GROUP_EFFECTS, 1.0f, false},
                                                                                {GROUP_MUSIC, 1.0f, false},
                                                                                {GROUP_VOICE, 1.0f, false}}
{
}

VSoundManager::~VSoundManager()
{
    if (g_pEngineManager == this) {
        g_pEngineManager = nullptr;
        VisFrameHooks::Remove(VisFrameHooks::Stage::AfterFrameRendered, &StepEngineManager);
    }
    // Sounds and files held elsewhere outlive the device: they lose their device side first.
    DisposeAllInstances();
    // The sources went with the sounds above; OpenAL would refuse to delete a buffer that a source
    // still holds.
    for (auto& [key, pResource] : m_resources) {
        m_pDevice->DeleteBuffer(pResource->GetDeviceBuffer());
        pResource->SetDeviceBuffer(0);
    }
    m_resources.clear();
}

bool VSoundManager::HasDevice() const
{
    return m_pDevice->IsOpen();
}

std::string VSoundManager::GetDeviceName() const
{
    return m_pDevice->GetName();
}

// Spellings of one path share an entry: "Sounds\Door.WAV" becomes "sounds/door.wav", and null
// becomes an empty key. The cast is needed because tolower is undefined for negative char values.
std::string VSoundManager::CacheKey(const char* szFile)
{
    std::string key = szFile ? szFile : "";
    for (char& c : key)
        c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

VSoundResource* VSoundManager::LoadResource(const char* szFile)
{
    const std::string key = CacheKey(szFile);
    if (const auto it = m_resources.find(key); it != m_resources.end())
        return it->second.GetPtr();
    // The file is opened by the caller's spelling, not by the key. A failure is not cached, so the
    // next request tries again.
    VSoundResource* pResource = VSoundResource::LoadFromFile(szFile);
    if (!pResource)
        return nullptr;
    pResource->SetDeviceBuffer(m_pDevice->CreateBuffer(*pResource));
    m_resources.emplace(key, pResource);
    return pResource;
}

void VSoundManager::PurgeUnusedResources()
{
    for (auto it = m_resources.begin(); it != m_resources.end();) {
        // A count of 1 is the cache's own reference. A plain pointer from LoadResource does not
        // count, so a caller that keeps one across a purge needs a VSmartPtr; a disposed sound
        // that is still held keeps its file here too.
        if (it->second->GetRefCount() == 1) {
            m_pDevice->DeleteBuffer(it->second->GetDeviceBuffer());
            it->second->SetDeviceBuffer(0);
            it = m_resources.erase(it);
        } else {
            ++it;
        }
    }
}

VSoundObject* VSoundManager::CreateSoundInstance(const char* szFile, int, int iInstanceFlags, int iPriority)
{
    VSoundResource* pResource = LoadResource(szFile);
    if (!pResource)
        return nullptr;
    auto* pSound = new VSoundObject(this, pResource, iInstanceFlags, iPriority);
    // The list's reference keeps the sound alive. The caller gets a plain pointer and must take
    // its own reference to use the sound after it has left the list.
    m_instances.emplace_back(pSound);
    // May be 0 without a device or when no source is left; the sound then runs its clock in
    // silence.
    pSound->m_iDeviceSource = m_pDevice->CreateSource();
    if (!(iInstanceFlags & VSoundObject::FLAG_CREATE_STOPPED))
        pSound->Play();
    return pSound;
}

VSoundObject* VSoundManager::GetInstance(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetInstanceCount() ? m_instances[size_t(iIndex)].GetPtr() : nullptr;
}

// Does nothing for a sound that is not listed, so a repeated removal is harmless.
void VSoundManager::RemoveInstance(VSoundObject* pSound)
{
    const auto it = std::find(m_instances.begin(), m_instances.end(), pSound);
    if (it == m_instances.end())
        return;
    // The list may have held the last reference; this one keeps pSound valid for the lines after
    // the erase.
    VSmartPtr<VSoundObject> keep = std::move(*it);
    m_instances.erase(it);
    m_pDevice->DeleteSource(pSound->m_iDeviceSource);
    pSound->m_iDeviceSource = 0;
    pSound->Stop();
    // From here on the sound counts as disposed, and Play no longer starts it.
    pSound->m_pManager = nullptr;
}

void VSoundManager::DisposeAllInstances()
{
    while (!m_instances.empty())
        RemoveInstance(m_instances.back().GetPtr());
}

bool VSoundManager::IsKnownGroup(uint32_t iGroup)
{
    return iGroup == GROUP_AMBIENT || iGroup == GROUP_EFFECTS || iGroup == GROUP_MUSIC ||
           iGroup == GROUP_VOICE;
}

VSoundManager::Group* VSoundManager::FindGroup(uint32_t iGroup)
{
    for (Group& group : m_groups)
        if (group.code == iGroup)
            return &group;
    return nullptr;
}

const VSoundManager::Group* VSoundManager::FindGroup(uint32_t iGroup) const
{
    return const_cast<VSoundManager*>(this)->FindGroup(iGroup);
}

bool VSoundManager::SetGroupVolume(uint32_t iGroup, float fVolume)
{
    Group* pGroup = FindGroup(iGroup);
    if (!pGroup)
        return false;
    // A volume of 1.5 is stored as 1. NaN leaves the old volume, yet the result is still true
    // because the group exists.
    if (!std::isnan(fVolume))
        pGroup->volume = std::clamp(fVolume, 0.0f, 1.0f);
    return true;
}

float VSoundManager::GetGroupVolume(uint32_t iGroup) const
{
    const Group* pGroup = FindGroup(iGroup);
    return pGroup ? pGroup->volume : 1.0f;
}

bool VSoundManager::SetGroupPaused(uint32_t iGroup, bool bPaused)
{
    Group* pGroup = FindGroup(iGroup);
    if (pGroup)
        pGroup->paused = bPaused;
    return pGroup != nullptr;
}

bool VSoundManager::IsGroupPaused(uint32_t iGroup) const
{
    const Group* pGroup = FindGroup(iGroup);
    return pGroup && pGroup->paused;
}

void VSoundManager::PauseAllGroups(bool bPaused)
{
    for (Group& group : m_groups)
        group.paused = bPaused;
}

bool VSoundManager::AreAllGroupsPaused() const
{
    return std::all_of(std::begin(m_groups), std::end(m_groups), [](const Group& g) { return g.paused; });
}

// A sound at volume 0.8, halfway through a fade, in a group at 0.5 gives 0.8 * 0.5 * 0.5 = 0.2.
float VSoundManager::GetEffectiveVolume(const VSoundObject& sound) const
{
    return sound.GetCurrentVolume() * GetGroupVolume(sound.GetGroup());
}

void VSoundManager::Update(float fTimeDifference)
{
    m_pDevice->SetListener(VisRenderContext_cl::GetMainRenderContext().GetCameraPosition(),
                           VisRenderContext_cl::GetMainRenderContext().GetCameraRotation());
    // A copy: a sound that ends leaves the list while it is walked. The copy's room is kept from
    // frame to frame.
    m_walked.assign(m_instances.begin(), m_instances.end());
    for (const VSmartPtr<VSoundObject>& pSound : m_walked) {
        // Read once, so the clock and the device agree on the pause within this frame. A paused
        // sound still follows its entity.
        const bool paused = IsGroupPaused(pSound->GetGroup());
        pSound->FollowEntity();
        pSound->Advance(fTimeDifference, paused);
        UpdateDevice(*pSound, paused);
        // A sound made stopped stays listed until its first Play; after that, a call to Stop ends
        // it just as reaching the end of the file does.
        const bool finished = pSound->m_bHasPlayed && !pSound->IsPlaying();
        if (finished && !(pSound->GetFlags() & VSoundObject::FLAG_KEEP))
            RemoveInstance(pSound.GetPtr());
    }
    // Gives up the walk's references, so a removed sound that nobody else holds is destroyed here.
    m_walked.clear();
}

void VSoundManager::UpdateDevice(VSoundObject& sound, bool bGroupPaused)
{
    if (!HasDevice() || sound.m_iDeviceSource == 0)
        return;
    engine::detail::SourceSettings settings;
    settings.buffer = sound.GetResource()->GetDeviceBuffer();
    settings.gain = GetEffectiveVolume(sound);
    settings.pitch = sound.GetPitch();
    settings.looped = sound.IsLooped();
    settings.positional = sound.IsPositional();
    std::copy_n(sound.GetPosition(), 3, settings.position);
    settings.minDistance = sound.GetFadeMinDistance();
    settings.maxDistance = sound.GetFadeMaxDistance();
    m_pDevice->ApplySettings(sound.m_iDeviceSource, settings);

    const int wanted = !sound.IsPlaying() ? STATE_STOPPED : bGroupPaused ? STATE_PAUSED : STATE_PLAYING;
    // A restart goes from playing to playing, which looks like no change, so the source is stopped
    // first to begin again. Otherwise an unchanged state sends nothing, as a repeated play call
    // would start the sound over every frame.
    if (sound.m_bRestartOnDevice && wanted == STATE_PLAYING)
        m_pDevice->SetState(sound.m_iDeviceSource, OpenALDevice::SourceState::Stopped);
    else if (wanted == sound.m_iDeviceState)
        return;
    sound.m_bRestartOnDevice = false;
    m_pDevice->SetState(sound.m_iDeviceSource, ToSourceState(wanted));
    sound.m_iDeviceState = wanted;
}
