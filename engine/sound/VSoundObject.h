// One sound: a file played in a sound group, two-dimensional or at a place, once or looping, at
// its own volume and pitch, with fades. The sound manager makes it and moves it on by the frame
// time, so its state is the same with a device, OpenAL Soft's null output or no device at all.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisEntityHandle.h"
#include "engine/sound/VSoundResource.h"

#include <cstdint>
#include <string>

class VSoundManager;
class VisBaseEntity_cl;

class VSoundObject : public VRefCounter
{
public:
    // Instance flags of VSoundManager::CreateSoundInstance.
    static constexpr int FLAG_LOOPED = 0x01;
    // Stays listed when it ends or stops; without it a sound leaves the manager once it has played.
    static constexpr int FLAG_KEEP = 0x04;
    // Made silent and waiting for Play; without it a sound starts as soon as it is made.
    static constexpr int FLAG_CREATE_STOPPED = 0x10;

    const std::string& GetFileName() const { return m_spResource->GetFileName(); }
    VSoundResource* GetResource() const { return m_spResource.GetPtr(); }
    int GetFlags() const { return m_iFlags; }
    int GetPriority() const { return m_iPriority; }
    bool IsLooped() const { return (m_iFlags & FLAG_LOOPED) != 0; }

    // From the beginning when stopped; a playing sound goes on. Nothing once disposed.
    void Play();
    void PlayFromStart();
    // Stops and rewinds; a running fade ends.
    void Stop();
    // True from Play until Stop or the end of a one-shot, also while its group is paused.
    bool IsPlaying() const { return m_bPlaying; }
    // Seconds into the file.
    float GetPlayPosition() const { return m_fPlayPosition; }

    // Kept in [0, 1]; a value that is not a number leaves it as it was.
    void SetVolume(float fVolume);
    float GetVolume() const { return m_fVolume; }
    // The volume times the fade; 0 after a fade-out.
    float GetCurrentVolume() const { return m_fVolume * m_fFade; }
    // Above 0; others are ignored.
    void SetPitch(float fPitch);
    float GetPitch() const { return m_fPitch; }
    // One of the manager's four-character groups, or 0 for none (full volume, never paused).
    void SetGroup(uint32_t iGroup) { m_iGroup = iGroup; }
    uint32_t GetGroup() const { return m_iGroup; }

    // A place makes the sound positional, heard from there and faded by the distances.
    void SetPosition(const float position[3]);
    const float* GetPosition() const { return m_vPosition; }
    bool IsPositional() const { return m_bPositional; }
    // Positional at the entity's place plus the local offset turned with it, followed every
    // frame until detached; once the entity is removed the sound stays where it was last.
    void AttachToEntity(VisBaseEntity_cl* pEntity, const float localPosition[3]);
    void DetachFromEntity() { m_followed.Reset(); }
    // Null when attached to none, or once the entity is gone.
    VisBaseEntity_cl* GetAttachedEntity() const { return m_followed.Get(); }
    // Full volume up to fMin, silent from fMax on (world units).
    void SetFadeDistances(float fMin, float fMax);
    float GetFadeMinDistance() const { return m_fFadeMin; }
    float GetFadeMaxDistance() const { return m_fFadeMax; }

    // Fades multiply the volume. A fade of 0 seconds or less jumps to its end at once.
    void FadeIn(float fSeconds);  // from silence to the volume, playing
    void FadeOut(float fSeconds); // to silence, then stops
    void FadeFromTo(float fFrom, float fSeconds, float fTo);
    bool IsFading() const { return m_fFadeSpeed != 0.0f; }
    bool IsFadingOut() const { return IsFading() && m_bStopAfterFade; }
    float GetFade() const { return m_fFade; }

    // Leaves the manager: stops and is silent for good. References keep the object itself.
    void Dispose();
    bool IsDisposed() const { return m_pManager == nullptr; }

protected:
    ~VSoundObject() override = default;

private:
    friend class VSoundManager;

    VSoundObject(VSoundManager* pManager, VSoundResource* pResource, int iFlags, int iPriority);
    // The frame step: play clock and fade, unless its group is paused. True when a one-shot ended.
    bool Advance(float fTimeDifference, bool bGroupPaused);
    void AdvanceFade(float fTimeDifference);
    void FollowEntity();

    VSoundManager* m_pManager;
    VSmartPtr<VSoundResource> m_spResource;
    int m_iFlags;
    int m_iPriority;
    bool m_bPlaying = false;
    bool m_bHasPlayed = false;
    float m_fPlayPosition = 0.0f;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    uint32_t m_iGroup = 0;
    bool m_bPositional = false;
    float m_vPosition[3] = {0, 0, 0};
    VisEntityHandle m_followed;
    float m_vLocalPosition[3] = {0, 0, 0};
    float m_fFadeMin = 0.0f;
    float m_fFadeMax = 0.0f;
    float m_fFade = 1.0f;
    float m_fFadeTarget = 1.0f;
    float m_fFadeSpeed = 0.0f; // fade units per second; 0 while no fade runs
    bool m_bStopAfterFade = false;
    // The device's side, kept by the manager.
    unsigned int m_iDeviceSource = 0;
    int m_iDeviceState = 0;
    bool m_bRestartOnDevice = false;
};
