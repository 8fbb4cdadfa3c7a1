// Flags held as 32-bit integers but read and shown as booleans, as path nodes keep theirs.
#include "engine/base/VTypeVariables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Bool32TestNode : public VTypedObject
{
    V_DECLARE_TYPE(Bool32TestNode)
    V_DECLARE_VARTABLE

public:
    int m_bIsSpawnPoint = 7; // neither 0 nor 1, so that every read shows what it wrote
};

V_IMPLEMENT_TYPE(Bool32TestNode, VTypedObject)
V_BEGIN_VARTABLE(Bool32TestNode)
V_VARIABLE_BOOL32(m_bIsSpawnPoint, "TRUE", "Spawns")
V_END_VARTABLE(Bool32TestNode)

TEST(VTypeVariableBool32, TextReadsAsABooleanAndIsStoredAsZeroOrOne)
{
    const VTypeVariable* pVariable = VTypeManager::FindVariable(&Bool32TestNode::s_Type, "m_bIsSpawnPoint");
    ASSERT_NE(pVariable, nullptr);
    EXPECT_EQ(pVariable->m_eType, VVariableType::Bool);
    const struct
    {
        const char* szText;
        bool bRead;
        int iValue;
        const char* szReadBack;
    } cases[] = {{"TRUE", true, 1, "true"}, {"false", true, 0, "false"}, {"1", true, 1, "true"},
                 {"0", true, 0, "false"},   {"yes", false, 7, "true"},   {"", false, 7, "true"}};
    for (const auto& c : cases) {
        Bool32TestNode node;
        EXPECT_EQ(pVariable->m_pfnSet(&node, c.szText), c.bRead) << c.szText;
        EXPECT_EQ(node.m_bIsSpawnPoint, c.iValue) << c.szText;
        EXPECT_EQ(pVariable->m_pfnGet(&node), c.szReadBack) << c.szText;
    }
}

} // namespace
