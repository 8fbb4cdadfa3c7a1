/*
 * Checks the queue that carries spawn requests from the posting functions to a handler. Requests
 * are copied field by field into messages, which ProcessMessages hands over in posting order until
 * none is left, including those a handler adds on the way. Each test gets a fresh global queue
 * from the fixture, and posting without one is harmless.
 */
#include "game/core/MessageManager.h"

#include "engine/base/VFourCC.h"
#include "game/core/Message.h"
#include "game/core/SpawnRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_handled;

// The kind decides the cast. Whatever is not a vehicle is read as a CreateModelMessage, so posting
// a further kind in these tests needs its own branch here.
void RecordName(Message* pMessage, EntityLoader*)
{
    if (pMessage->kind == Message::KIND_VEHICLE) {
        auto* vehicle = static_cast<CreateVehicleMessage*>(pMessage);
        g_handled.push_back(vehicle->name);
        // Only this name triggers another post. The late message has a different name, so the
        // drain comes to an end.
        if (vehicle->name == "first") {
            VehicleSpawnRequest late;
            late.type = VFourCC("VCAR");
            late.name = "posted by a handler";
            PostCreateVehicleMessage(late);
        }
    } else {
        g_handled.push_back(static_cast<CreateModelMessage*>(pMessage)->modelName);
    }
}

class MessageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageManager::Create();
        g_handled.clear();
    }
    void TearDown() override { MessageManager::Destroy(); }
};

TEST_F(MessageManagerTest, DrainsInPostingOrderIncludingMessagesPostedMeanwhile)
{
    VehicleSpawnRequest first;
    first.type = VFourCC("VCAR");
    first.name = "first";
    PostCreateVehicleMessage(first);
    CharacterSpawnRequest player;
    player.type = VFourCC("PLAY");
    player.modelName = "Player.model";
    PostCreateCharacterMessage(player);

    g_pMessageManager->ProcessMessages(&RecordName, nullptr);
    const std::vector<std::string> expected = {"first", "Player.model", "posted by a handler"};
    EXPECT_EQ(g_handled, expected);
    EXPECT_EQ(g_pMessageManager->GetMessageCount(), 0);
}

TEST_F(MessageManagerTest, ADefaultVehicleRequestGivesANeutralMessage)
{
    VehicleSpawnRequest request;
    request.type = VFourCC("VCAR");
    request.name = "Bus";
    PostCreateVehicleMessage(request);
    ASSERT_EQ(g_pMessageManager->GetMessageCount(), 1);
    const auto* m = static_cast<CreateVehicleMessage*>(g_pMessageManager->GetMessage(0));
    EXPECT_EQ(m->kind, Message::KIND_VEHICLE);
    EXPECT_EQ(m->type, VFourCC("VCAR"));
    // The first letter takes the highest byte: V, C, A, R give 0x56434152.
    EXPECT_EQ(m->type, uint32_t('V') << 24 | uint32_t('C') << 16 | uint32_t('A') << 8 | 'R');
    EXPECT_TRUE(m->modelName.empty());
    for (int i = 0; i < 4; ++i) {
        // The fourth component is 1 and the rest are 0, for the position as for the direction.
        EXPECT_EQ(m->position[i], i == 3 ? 1.0f : 0.0f);
        EXPECT_EQ(m->direction[i], i == 3 ? 1.0f : 0.0f);
    }
    EXPECT_FALSE(m->playerOwned);
    EXPECT_EQ(m->routeSystem, nullptr);
    EXPECT_EQ(m->startPoint, nullptr);
    EXPECT_EQ(m->schedule, nullptr);
}

TEST_F(MessageManagerTest, PostingWithoutAQueueDoesNothing)
{
    // TearDown calls Destroy again after this, so Destroy must also work with no queue.
    MessageManager::Destroy();
    CharacterSpawnRequest player;
    PostCreateCharacterMessage(player);
    EXPECT_EQ(g_pMessageManager, nullptr);
}

} // namespace
