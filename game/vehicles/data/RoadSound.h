// The road vehicle's sound types: the name a definition file's sound gives as its "type" and the
// slot of the vehicle's sound table it fills, which is also the number the vehicle plays it by.
#pragma once

#include <cstddef>
#include <iterator>

// Holds the slot numbers and the names that go with them, and checks at compile time that the two
// lists agree. Nothing here exists at run time except the constant table, so the struct needs no
// object.
struct RoadSound
{
    // The values count up from 0 without gaps and are used as slots. Inserting a type in the
    // middle moves the slots after it, so its row in TYPES has to go to the same position.
    enum Type
    {
        SOUND_STAND,
        SOUND_MOTOR_ON,
        SOUND_MOTOR_OFF,
        SOUND_MOTOR,
        SOUND_ACCELERATE_1,
        SOUND_ACCELERATE_2,
        SOUND_ACCELERATE_3,
        SOUND_ACCELERATE_4,
        SOUND_ACCELERATE_LOOP,
        SOUND_ROLL,
        SOUND_BRAKE_1,
        SOUND_BRAKE_2,
        SOUND_BRAKE_3,
        SOUND_BRAKE_4,
        SOUND_MOTOR_BRAKE,
        SOUND_RETARDER_BRAKE_1,
        SOUND_RETARDER_BRAKE_2,
        SOUND_RETARDER_BRAKE_3,
        SOUND_RETARDER_BRAKE_4,
        SOUND_DRIVE,
        SOUND_BACKWARD,
        SOUND_PUSH_GEAR,
        SOUND_STOP_REQUEST,
        SOUND_HORN,
        SOUND_VENTILATION,
        SOUND_PRESSURE_1,
        SOUND_PRESSURE_2,
        SOUND_BATTERY,
        SOUND_MOTOR_EMPTY_TANK,
        SOUND_ENTER,
        SOUND_LEAVE,
        SOUND_VOLTAGE_ON,
        SOUND_VOLTAGE_OFF,
        SOUND_BOW_LOST,
        SOUND_HANDBRAKE_ON,
        SOUND_HANDBRAKE_OFF,
        // Stays last: its value is the number of types before it, 36, and not a sound.
        SOUND_COUNT
    };

    struct TypeName
    {
        Type type;
        const char* name;
    };
    // Row n belongs to slot n, so a name's position is also its slot: "horn" stands in row 23, the
    // value of SOUND_HORN.
    static constexpr TypeName TYPES[] = {
        {SOUND_STAND, "stand"},
        {SOUND_MOTOR_ON, "motorOn"},
        {SOUND_MOTOR_OFF, "motorOff"},
        {SOUND_MOTOR, "motor"},
        {SOUND_ACCELERATE_1, "accelerate1"},
        {SOUND_ACCELERATE_2, "accelerate2"},
        {SOUND_ACCELERATE_3, "accelerate3"},
        {SOUND_ACCELERATE_4, "accelerate4"},
        {SOUND_ACCELERATE_LOOP, "accelerateLoop"},
        {SOUND_ROLL, "roll"},
        {SOUND_BRAKE_1, "brake1"},
        {SOUND_BRAKE_2, "brake2"},
        {SOUND_BRAKE_3, "brake3"},
        {SOUND_BRAKE_4, "brake4"},
        {SOUND_MOTOR_BRAKE, "motorBrake"},
        {SOUND_RETARDER_BRAKE_1, "retarderBrake1"},
        {SOUND_RETARDER_BRAKE_2, "retarderBrake2"},
        {SOUND_RETARDER_BRAKE_3, "retarderBrake3"},
        {SOUND_RETARDER_BRAKE_4, "retarderBrake4"},
        {SOUND_DRIVE, "drive"},
        {SOUND_BACKWARD, "backward"},
        {SOUND_PUSH_GEAR, "pushGear"},
        {SOUND_STOP_REQUEST, "stopRequest"},
        {SOUND_HORN, "horn"},
        {SOUND_VENTILATION, "ventilation"},
        {SOUND_PRESSURE_1, "pressure1"},
        {SOUND_PRESSURE_2, "pressure2"},
        {SOUND_BATTERY, "battery"},
        {SOUND_MOTOR_EMPTY_TANK, "motorEmptyTank"},
        {SOUND_ENTER, "enter"},
        {SOUND_LEAVE, "leave"},
        {SOUND_VOLTAGE_ON, "voltageOn"},
        {SOUND_VOLTAGE_OFF, "voltageOff"},
        {SOUND_BOW_LOST, "bowLost"},
        {SOUND_HANDBRAKE_ON, "handbrakeOn"},
        {SOUND_HANDBRAKE_OFF, "handbrakeOff"},
    };

    // The table holds each type once, in slot order.
    static constexpr bool TypesFillTheirSlots()
    {
        // Compares each row's type with its position. If the rows of SOUND_ENTER (29) and
        // SOUND_LEAVE (30) were swapped, row 29 would hold 30 and the check would fail. The names
        // are not checked, so two swapped strings would still pass.
        for (size_t slot = 0; slot < std::size(TYPES); ++slot) {
            if (TYPES[slot].type != static_cast<Type>(slot))
                return false;
        }
        // The loop only sees rows that exist; this catches a type added at the end of the enum
        // without a row.
        return std::size(TYPES) == SOUND_COUNT;
    }
};
// Stands outside the struct because a member function can be evaluated at compile time only once
// the struct is complete.
static_assert(RoadSound::TypesFillTheirSlots());
