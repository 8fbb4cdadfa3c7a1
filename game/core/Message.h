// The queued spawn messages: a heap copy of a spawn request, owned by the message queue and
// deleted once the entity loader has handled it.
#pragma once

#include "game/core/SpawnRequest.h"

#include <cstdint>
#include <string>

class PathPoint;

class Message
{
public:
    static constexpr int KIND_CHARACTER = 0;
    static constexpr int KIND_VEHICLE = 1;

    explicit Message(int iKind) : kind(iKind) {}
    virtual ~Message() = default;

    int kind;
};

class CreateModelMessage : public Message
{
public:
    using Message::Message;

    std::string modelName;
    float position[4] = {0, 0, 0, 1};
    float direction[4] = {0, 0, 0, 1};
};

class CreateCharacterMessage : public CreateModelMessage
{
public:
    CreateCharacterMessage() : CreateModelMessage(KIND_CHARACTER) {}

    uint32_t type = 0;
    int view = 0;
    PathPoint* startPoint = nullptr;
};

class CreateVehicleMessage : public CreateModelMessage, public VehicleSpawnFields
{
public:
    CreateVehicleMessage() : CreateModelMessage(KIND_VEHICLE) {}
};
