// A goal record of the objective data: its numbers, texts and kinds, the goals it holds and the
// goals it depends on. The type can be created by its name and keeps its archive record; the
// game's own objectives are the missions, so nothing creates one yet.
#pragma once

#include "engine/base/VTypedObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VArchive;

// Another goal this one waits for.
struct GoalDependency
{
    int32_t values[3] = {0, 0, 0};
};

class Goal : public VTypedObject
{
    V_DECLARE_TYPE(Goal)

public:
    static constexpr uint8_t RECORD_VERSION = 1;
    static constexpr int MAX_TYPE = 3;
    static constexpr int MAX_TARGET = 5;

    // In the archive's direction. A read of another version, a kind out of range or a short
    // record fails the archive.
    void Serialize(VArchive& ar);

    int32_t m_iID = 0;
    bool m_bEnabled = false;
    std::string m_szName;
    int32_t m_iValues[3] = {0, 0, 0};
    float m_fValues[2] = {0, 0};
    std::string m_szTexts[2];
    uint8_t m_iFlags = 0;
    int32_t m_iType = 0;   // 0 to MAX_TYPE
    int32_t m_iTarget = 0; // 0 to MAX_TARGET
    std::vector<std::unique_ptr<Goal>> m_SubGoals;
    std::vector<GoalDependency> m_Dependencies;

private:
    void ExchangeSubGoals(VArchive& ar);
    void ExchangeDependencies(VArchive& ar);
};
