/*
 * Builds the file paths of the speakers' lines from the tables below and starts sounds from such
 * paths. The two Build methods fill lists of containers through MakeContainer, and a container's
 * categories can then hand out a random file. PlayVoice and PlayVoiceAttached share CreateVoice,
 * which checks the path and sets the sound group. Building appends, so a second build without
 * clearing the list would add the speakers twice and break the rule that speaker n is at index n -
 * 1.
 */
#include "game/environment/VoiceManager.h"

#include "engine/base/VStringUtil.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"

#include <string>

namespace {

struct CategoryFiles
{
    const char* szFolder;
    int iCount;
};

// In catalogue order: the categories' indices are the CATEGORY_ constants.
constexpr CategoryFiles kPassengerCategories[] = {
    {"day\\", 2}, {"evening\\", 2}, {"hallo\\", 6}, {"morning\\", 2}, {"ticket\\", 9}, {"weather\\", 6},
};
// In catalogue order: the ANSWER_ constants.
constexpr CategoryFiles kAnswerCategories[] = {
    {"day\\", 1}, {"evening\\", 1}, {"morning\\", 1}, {"neutral\\", 1}};
// In catalogue order: the MOOD_ constants.
constexpr const char* kAnswerFolders[] = {
    "Sounds\\Voice\\Player\\Answers\\friendly\\",
    "Sounds\\Voice\\Player\\Answers\\neutral\\",
    "Sounds\\Voice\\Player\\Answers\\unfriendly\\",
};

struct Gender
{
    const char* szFolder;
    char cSuffix; // of the speaker's folder: 1m, 1f
};
// Indexed by the GENDER_ constants, so the order has to match them.
constexpr Gender kGenders[] = {{"Sounds\\Voice\\Passengers\\Male\\", 'm'},
                               {"Sounds\\Voice\\Passengers\\Female\\", 'f'}};

constexpr int kVoicePriority = 0;

template <size_t N>
std::unique_ptr<VoiceContainer> MakeContainer(const char* szName, const std::string& folder,
                                              const CategoryFiles (&categories)[N])
{
    auto pContainer = std::make_unique<VoiceContainer>(szName);
    for (const CategoryFiles& category : categories)
        pContainer->AddCategory(folder + category.szFolder, category.iCount);
    return pContainer;
}

} // namespace

VoiceManager& VoiceManager::Instance()
{
    static VoiceManager manager;
    return manager;
}

void VoiceManager::BuildPassengerVoices()
{
    for (int gender : {GENDER_MALE, GENDER_FEMALE}) {
        const Gender& names = kGenders[gender];
        for (int n = 1; n <= SPEAKER_COUNT; ++n) {
            // Male speaker 3 gets the folder 3m below the male folder, and his first day line is
            // day\1.wav in it. The container's name is only the gender folder, so it does not tell
            // speakers apart.
            const std::string speaker = VStringUtil::Format("%s%d%c\\", names.szFolder, n, names.cSuffix);
            GetPassengerVoices(gender).push_back(
                MakeContainer(names.szFolder, speaker, kPassengerCategories));
        }
    }
}

void VoiceManager::BuildPlayerAnswers()
{
    for (const char* szMood : kAnswerFolders)
        m_PlayerAnswers.push_back(MakeContainer(szMood, szMood, kAnswerCategories));
}

VSoundObject* VoiceManager::CreateVoice(const char* szFile)
{
    // GetRandomFile returns null for an empty category, so null is an ordinary input here.
    if (!szFile || !*szFile)
        return nullptr;
    // A one-shot that starts at once and leaves the sound manager when it has been said.
    VSoundObject* pSound = VSoundManager::Instance().CreateSoundInstance(szFile, 0, 0, kVoicePriority);
    if (pSound)
        pSound->SetGroup(VSoundManager::GROUP_VOICE);
    return pSound;
}

void VoiceManager::PlayVoice(const char* szFile)
{
    CreateVoice(szFile);
}

VSoundObject* VoiceManager::PlayVoiceAttached(const char* szFile, VisBaseEntity_cl* pObject)
{
    // Tested before the sound is created, since CreateVoice starts it at once and it would play
    // unattached.
    if (!pObject)
        return nullptr;
    VSoundObject* pSound = CreateVoice(szFile);
    if (!pSound)
        return nullptr;
    const float origin[3] = {0, 0, 0};
    pSound->AttachToEntity(pObject, origin);
    pSound->SetFadeDistances(ATTACHED_FADE_MIN, ATTACHED_FADE_MAX);
    return pSound;
}
