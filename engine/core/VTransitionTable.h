// A model's transition table (".vTransition" beside it): how long the blend between two of its
// sequences takes when an animation state machine changes from one to the other. A pair may
// leave either end open for any sequence; what the table does not name blends in its default
// time. A file that is missing or does not read gives the defaults, with a warning.
#pragma once

#include "engine/base/VRefCounter.h"

#include <string>
#include <vector>

class TiXmlElement;

class VTransitionTable : public VRefCounter
{
public:
    static constexpr float DEFAULT_BLEND_TIME = 0.2f;
    // Longer blends are not animation any more; a file that asks for one is wrong.
    static constexpr float MAX_BLEND_TIME = 10.0f;
    static constexpr const char* ROOT_ELEMENT = "transitions";

    struct Transition
    {
        std::string from; // "" for any sequence
        std::string to;   // "" for any sequence
        float blendTime = DEFAULT_BLEND_TIME;
    };

    // The table in the file (a data path), else the defaults; never null.
    static VTransitionTable* LoadFile(const char* szFile);

    const std::string& GetFileName() const { return m_sFileName; }
    float GetDefaultBlendTime() const { return m_fDefaultBlendTime; }
    // In the file's order.
    const std::vector<Transition>& GetTransitions() const { return m_transitions; }

protected:
    ~VTransitionTable() override = default;

private:
    explicit VTransitionTable(const char* szFile) : m_sFileName(szFile ? szFile : "") {}
    void Load();
    void ReadTransition(TiXmlElement* pElement, int iLine);
    bool ReadBlendTime(TiXmlElement* pElement, float& fTime, int iLine) const;

    std::string m_sFileName;
    float m_fDefaultBlendTime = DEFAULT_BLEND_TIME;
    std::vector<Transition> m_transitions;
};
