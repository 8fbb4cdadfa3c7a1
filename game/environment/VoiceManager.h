// The voice catalogue: the passengers' lines (eleven male and eleven female speakers) and the
// player's answers (three moods), built once at the plug-in's start from the fixed folder and
// file naming of Sounds\Voice\, and the two ways of saying a line. Building opens no sound file;
// a missing one shows only when it is played.
#pragma once

#include "game/environment/VoiceContainer.h"

#include <memory>
#include <vector>

class VisBaseEntity_cl;
class VSoundObject;

class VoiceManager
{
public:
    using VoiceList = std::vector<std::unique_ptr<VoiceContainer>>;

    static constexpr int GENDER_MALE = 0;
    static constexpr int GENDER_FEMALE = 1;
    static constexpr int SPEAKER_COUNT = 11;
    // The passengers' categories, in catalogue order.
    static constexpr int CATEGORY_DAY = 0;
    static constexpr int CATEGORY_EVENING = 1;
    static constexpr int CATEGORY_HALLO = 2;
    static constexpr int CATEGORY_MORNING = 3;
    static constexpr int CATEGORY_TICKET = 4;
    static constexpr int CATEGORY_WEATHER = 5;
    // The player's moods and their categories, in catalogue order.
    static constexpr int MOOD_FRIENDLY = 0;
    static constexpr int MOOD_NEUTRAL = 1;
    static constexpr int MOOD_UNFRIENDLY = 2;
    static constexpr int ANSWER_DAY = 0;
    static constexpr int ANSWER_EVENING = 1;
    static constexpr int ANSWER_MORNING = 2;
    static constexpr int ANSWER_NEUTRAL = 3;
    // A line said at a passenger is heard at full volume up to the first distance and fades out
    // by the second.
    static constexpr float ATTACHED_FADE_MIN = 100.0f;
    static constexpr float ATTACHED_FADE_MAX = 1500.0f;

    static VoiceManager& Instance();

    // Append the catalogue to the lists: male speakers 1 to 11, then female 1 to 11; then the
    // three moods.
    void BuildPassengerVoices();
    void BuildPlayerAnswers();
    static void ClearVoiceList(VoiceList& list) { list.clear(); }

    // The list of GENDER_MALE or GENDER_FEMALE.
    VoiceList& GetPassengerVoices(int iGender)
    {
        return iGender == GENDER_FEMALE ? m_FemaleVoices : m_MaleVoices;
    }

    // Says the file once, not positional, in the voice group; nothing when it cannot be played.
    static void PlayVoice(const char* szFile);
    // Says the file once from the object, following it; null when it cannot be played. The
    // caller may drop the sound.
    static VSoundObject* PlayVoiceAttached(const char* szFile, VisBaseEntity_cl* pObject);

    VoiceList m_MaleVoices;   // speaker n at index n - 1
    VoiceList m_FemaleVoices; // speaker n at index n - 1
    VoiceList m_PlayerAnswers;

private:
    static VSoundObject* CreateVoice(const char* szFile);
};
