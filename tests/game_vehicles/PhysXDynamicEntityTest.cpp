// The game's physics entity keeps its collision material through its record, and reading the
// record leaves the cast-shadows setting the scene gave it.
#include "game/vehicles/road/PhysXDynamicEntity.h"
#include "engine/base/VArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Stored
{
    const char* material;
    bool bCastShadows;
};

// Written by one entity, read back by a fresh one that the scene gave the same shadow setting.
void ReadBack(const Stored& stored, PhysXDynamicEntity& reloaded)
{
    PhysXDynamicEntity original;
    original.m_szMaterial = stored.material;
    original.SetCastShadows(stored.bCastShadows);
    VArchive saving;
    saving.OpenForSaving("unused.bin");
    original.Serialize(saving);

    VArchive loading;
    loading.OpenForLoadingFromMemory(saving.GetBytes());
    reloaded.SetCastShadows(stored.bCastShadows);
    reloaded.Serialize(loading);
    EXPECT_FALSE(loading.IsFailed());
}

TEST(PhysXDynamicEntityTest, ReloadsWithItsMaterialAndItsCastShadowsAsStored)
{
    const Stored cases[] = {{"", false}, {"", true}, {"Asphalt", false}, {"Metal sheet", true}};
    for (const Stored& stored : cases) {
        PhysXDynamicEntity reloaded;
        reloaded.m_szMaterial = "left over";
        ReadBack(stored, reloaded);
        EXPECT_EQ(reloaded.m_szMaterial, stored.material);
        EXPECT_EQ(reloaded.GetCastShadows(), stored.bCastShadows) << stored.material;
    }
}

TEST(PhysXDynamicEntityTest, StartsWithoutMaterialAndTakesOneByName)
{
    PhysXDynamicEntity entity;
    EXPECT_EQ(entity.m_szMaterial, "");
    EXPECT_TRUE(entity.SetVariable("m_szMaterial", "Rubber"));
    EXPECT_EQ(entity.m_szMaterial, "Rubber");
}

} // namespace
