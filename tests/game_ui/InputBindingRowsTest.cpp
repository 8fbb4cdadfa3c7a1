// The rules between the input settings menu's rows: a binding conflicts only with actions that
// can be active at the same time, and the two steering actions share one controller axis.
#include "game/ui/InputBindingRows.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"

#include <gtest/gtest.h>

namespace {

// Fills a full table of binding rows, changes single rows in place and asks the table which other
// row conflicts or steers along with them. Results are compared by address, so a test names the
// exact row it expects and not just an equal one. Each test starts from six rows in every group
// and column.
constexpr int KEY = InputAction::DEVICE_KEYBOARD;
constexpr int PAD = InputAction::DEVICE_GAME_CONTROLLER;

class InputBindingRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int group = 0; group < InputBindingRows::GROUPS; ++group)
            for (int column = 0; column < InputBindingRows::COLUMNS; ++column)
                for (int row = 0; row < 6; ++row)
                    m_rows.Add({group, column, nullptr, nullptr, "", 0, 0, row});
        m_rows.SetSteeringPair(CAR_STEER_LEFT, CAR_STEER_RIGHT);
    }
    // Unchecked access by position, so the row has to be below 6. The steering tests pass action
    // numbers here, which works because rows are added in that order.
    InputControlElement& Row(int group, int column, int row) { return *m_rows.GetList(group, column)[row]; }
    // Edits the stored row and returns it; the reference is valid until the table is cleared.
    InputControlElement& Bind(int group, int column, int row, int device, int code)
    {
        InputControlElement& element = Row(group, column, row);
        element.deviceType = device;
        element.code = code;
        return element;
    }

    InputBindingRows m_rows;
};

TEST_F(InputBindingRowsTest, ConflictsOnlyBetweenGroupsActiveTogether)
{
    using IM = InputManager;
    struct Case
    {
        int boundGroup, newGroup;
        bool conflicts;
    };
    // Interaction conflicts with movement and with the car, whichever was bound first. The vehicle
    // groups do not conflict with each other, nor movement with a vehicle.
    for (const Case& c :
         {Case{IM::GROUP_INTERACTION, IM::GROUP_CAR, true}, Case{IM::GROUP_CAR, IM::GROUP_INTERACTION, true},
          Case{IM::GROUP_MOVEMENT, IM::GROUP_INTERACTION, true},
          Case{IM::GROUP_INTERACTION, IM::GROUP_MOVEMENT, true}, Case{IM::GROUP_CAR, IM::GROUP_CAR, true},
          Case{IM::GROUP_CAR, IM::GROUP_STREETCAR, false},
          Case{IM::GROUP_STREETCAR, IM::GROUP_CABLECAR, false},
          Case{IM::GROUP_MOVEMENT, IM::GROUP_CAR, false},
          Case{IM::GROUP_CABLECAR, IM::GROUP_MOVEMENT, false}}) {
        // Without clearing, the binding of the previous case would still hold code 42, and SetUp
        // would append a second set of rows.
        m_rows.Clear();
        SetUp();
        // Rows 1 and 2 differ, so the case with the car group twice still compares two separate
        // rows.
        InputControlElement& bound = Bind(c.boundGroup, 0, 1, KEY, 42);
        const InputControlElement& fresh = Bind(c.newGroup, 0, 2, KEY, 42);
        EXPECT_EQ(m_rows.FindConflict(fresh), c.conflicts ? &bound : nullptr)
            << "group " << c.boundGroup << " bound, group " << c.newGroup << " new";
    }
}

TEST_F(InputBindingRowsTest, AConflictNeedsTheSameDeviceAndCodeAndSearchesColumnZeroFirst)
{
    Bind(InputManager::GROUP_CAR, 1, 0, PAD, 42);
    const InputControlElement& first = Bind(InputManager::GROUP_CAR, 0, 3, KEY, 42);
    const InputControlElement& fresh = Bind(InputManager::GROUP_CAR, 1, 2, KEY, 42);
    EXPECT_EQ(m_rows.FindConflict(fresh), &first);
    // Now the controller row with code 42 and the new row itself remain: another device is no
    // conflict, and a row does not conflict with itself.
    Bind(InputManager::GROUP_CAR, 0, 3, KEY, 43);
    EXPECT_EQ(m_rows.FindConflict(fresh), nullptr);
}

TEST_F(InputBindingRowsTest, TheSteeringPairSharesAControllerAxisWithoutAConflict)
{
    InputControlElement& left = Bind(InputManager::GROUP_CAR, 1, CAR_STEER_LEFT, PAD, 7);
    InputControlElement& right = Bind(InputManager::GROUP_CAR, 1, CAR_STEER_RIGHT, PAD, 7);
    EXPECT_EQ(m_rows.FindSteeringPartner(left), &right);
    EXPECT_EQ(m_rows.FindSteeringPartner(right), &left);
    // Same device, code and group, which would be a conflict for any other two actions.
    EXPECT_EQ(m_rows.FindConflict(left), nullptr);

    const InputControlElement& keyLeft = Bind(InputManager::GROUP_CAR, 0, CAR_STEER_LEFT, KEY, 9);
    EXPECT_EQ(m_rows.FindSteeringPartner(keyLeft), nullptr) << "keys steer one way each";
    // The same row position and column in another group has no partner, as the pair belongs to the
    // car group.
    const InputControlElement& padStreetcar = Bind(InputManager::GROUP_STREETCAR, 1, CAR_STEER_LEFT, PAD, 8);
    EXPECT_EQ(m_rows.FindSteeringPartner(padStreetcar), nullptr);
}

} // namespace
