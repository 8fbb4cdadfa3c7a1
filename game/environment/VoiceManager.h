// Stand-in: the voice catalogue: passengers' voices and the player's answers, built from the voice sample
// folders. Until its own behaviour is built its lists stay empty.
#pragma once

#include <string>
#include <vector>

class VoiceManager
{
public:
    static VoiceManager& Instance();

    void BuildPassengerVoices() {}
    void BuildPlayerAnswers() {}
    static void ClearVoiceList(std::vector<std::string>& list) { list.clear(); }

    std::vector<std::string> m_PassengerVoices;
    std::vector<std::string> m_PlayerAnswers;
    std::vector<std::string> m_OtherVoices;
};
