// The driver's answers to boarding passengers: a voice of the answer's mood for the time of day,
// and the courtesy a waiting passenger scores it with.
#include "game/population/Player.h"

#include "engine/base/VRandom.h"
#include "game/environment/VoiceManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Variable.h"

namespace {

// Fractions of the day where the morning, the day and the evening answers begin.
constexpr float MORNING_FROM = 0.1875f;
constexpr float DAY_FROM = 0.417f;
constexpr float EVENING_FROM = 0.708f;

void SayAnswer(int iMood)
{
    const VoiceManager::VoiceList& moods = VoiceManager::Instance().m_PlayerAnswers;
    if (iMood < 0 || iMood >= static_cast<int>(moods.size()))
        return;
    const int iCategory =
        Player::ChooseAnswerCategory(VRandom::Rand() % 10, WeatherManager::Instance().m_fTimeOfDay);
    const std::vector<VoiceCategory>& categories = moods[static_cast<size_t>(iMood)]->m_Categories;
    if (iCategory >= static_cast<int>(categories.size()))
        return;
    if (const char* szFile = categories[static_cast<size_t>(iCategory)].GetRandomFile())
        VoiceManager::PlayVoice(szFile);
}

} // namespace

int Player::ChooseAnswerCategory(int iRandom, float fTimeOfDay)
{
    if (iRandom % 2 != 0)
        return VoiceManager::ANSWER_NEUTRAL;
    if (fTimeOfDay < MORNING_FROM || fTimeOfDay >= EVENING_FROM)
        return VoiceManager::ANSWER_EVENING;
    return fTimeOfDay < DAY_FROM ? VoiceManager::ANSWER_MORNING : VoiceManager::ANSWER_DAY;
}

void Player::Greet(int iAnswer)
{
    SayAnswer(iAnswer);
    if (!(m_iFlags & FLAG_GREETING_AWAITED))
        return;
    m_iFlags &= ~FLAG_GREETING_AWAITED;
    const GameState* pState = GameStateManager::Instance().m_pGameState;
    Variable* pCourtesy = pState ? pState->FindVariable("V_Courtesy") : nullptr;
    if (!pCourtesy || iAnswer == VoiceManager::MOOD_NEUTRAL)
        return;
    pCourtesy->SetInt(pCourtesy->GetInt() + (iAnswer == VoiceManager::MOOD_FRIENDLY ? 1 : -1));
}
