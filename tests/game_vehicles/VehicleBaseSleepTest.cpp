// The per-frame rule every vehicle kind runs: the floor node stays hidden, and a player-owned
// vehicle applies its collision exclusion again while the player's character is new.
#include "VehicleBaseTestSupport.h"

#include "game/core/app/GameManager.h"
#include "game/population/Player.h"

namespace {

// Runs the per-frame update on vehicles that count how often they're asked to exclude the player's
// character. The fixture registers its player with the game manager, where the update finds it,
// and takes it out again at the end.
class ExcludingVehicle : public TestVehicle
{
public:
    void IgnorePlayerCollision() override { ++m_iExclusions; }
    int m_iExclusions = 0;
};

class VehicleBaseSleepTest : public ::testing::Test, public VehicleScene
{
protected:
    VehicleBaseSleepTest() { GameManager::Instance().m_pPlayer = &m_player; }
    ~VehicleBaseSleepTest() override { GameManager::Instance().m_pPlayer = nullptr; }

    Player m_player;
};

TEST_F(VehicleBaseSleepTest, APlayersVehicleExcludesTheCharacterAgainOnlyWhileItIsNew)
{
    // Only a player-owned vehicle with flag 0x1 set on the character makes the call. Flag 0x4, no
    // flag, or a vehicle that isn't the player's gives none.
    const struct
    {
        bool bPlayerOwned;
        int flags;
        int exclusions;
    } cases[] = {{true, 0x1, 1}, {true, 0x4, 0}, {true, 0, 0}, {false, 0x1, 0}};
    for (const auto& c : cases) {
        ExcludingVehicle vehicle;
        vehicle.m_bPlayerOwned = c.bPlayerOwned;
        m_player.m_iFlags = c.flags;
        vehicle.UpdatePhysicsSleep();
        EXPECT_EQ(vehicle.m_iExclusions, c.exclusions) << c.bPlayerOwned << " " << c.flags;
    }
}

TEST_F(VehicleBaseSleepTest, TheFloorNodeIsHiddenEveryFrameForEveryVehicle)
{
    for (bool bPlayerOwned : {true, false}) {
        ExcludingVehicle vehicle;
        vehicle.m_bPlayerOwned = bPlayerOwned;
        VisBaseEntity_cl floor;
        vehicle.m_pFloorNode = &floor;
        vehicle.UpdatePhysicsSleep();
        EXPECT_EQ(floor.GetVisibleBitmask(), 0u);
        // The floor is made visible between two updates, so hiding it once and remembering that
        // would fail.
        floor.SetVisibleBitmask(0xFF);
        vehicle.UpdatePhysicsSleep();
        EXPECT_EQ(floor.GetVisibleBitmask(), 0u);
    }
}

} // namespace
