// The queued spawn messages: a heap copy of a spawn request, owned by the message queue and
// deleted once the entity loader has handled it.
#pragma once

#include <cstdint>
#include <string>

class PathPoint;
class RouteSystem;
class RouteLine;
class Schedule;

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

class CreateVehicleMessage : public CreateModelMessage
{
public:
    CreateVehicleMessage() : CreateModelMessage(KIND_VEHICLE) {}

    uint32_t type = 0;
    int category = 0;
    std::string name;
    bool playerOwned = false;
    RouteSystem* routeSystem = nullptr;
    RouteLine* line = nullptr;
    int routeIndex = 0;
    RouteSystem* wireRouteSystem = nullptr;
    RouteLine* wireLine = nullptr;
    int wireRouteIndex = 0;
    PathPoint* startPoint = nullptr;
    bool enterNow = false;
    Schedule* schedule = nullptr;
};
