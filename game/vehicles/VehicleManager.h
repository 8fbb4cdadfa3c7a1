// Every vehicle type of the game and every vehicle that exists. The types of Config\Vehicles.xml
// and the IBIS catalogue are read at Init and live until DeInit; the entity loader fills the live
// and player lists while a game runs, and the vehicle base takes itself out when it goes.
#pragma once

#include "game/core/Manager.h"

#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TiXmlDocument;
class VEventSet;
class VehicleBase;
struct IBISMessage;
struct PlayerVehicle;
struct VehicleReference;

class VehicleManager : public Manager<VehicleManager>
{
public:
    enum PlayerKind
    {
        PLAYER_CARS,
        PLAYER_STREETCARS,
        PLAYER_CABLECARS,
        PLAYER_KIND_COUNT
    };
    enum AIKind
    {
        AI_CARS,
        AI_BUSES,
        AI_TROLLEYBUSES,
        AI_TRUCKS,
        AI_STREETCARS,
        AI_CABLECARS,
        AI_KIND_COUNT
    };
    using TypeList = std::vector<std::unique_ptr<VehicleReference>>;

    VehicleManager();
    ~VehicleManager() override;

    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    void LoadPlayerVehicleTypes();
    void LoadAIVehicleTypes();
    void LoadIBISMessages();

    void RemoveVehicle(VehicleBase* pVehicle);
    // Takes away each of the player's vehicles the rule picks, with its entity.
    void RemovePlayerVehicles(const std::function<bool(const VehicleBase&)>& pick);
    // His own pickup and van (by their categories), which starting and ending a job leave him.
    static bool IsOwnVehicle(const VehicleBase& vehicle);
    VehicleReference* FindPlayerVehicleType(int kind, const char* szName) const;
    VehicleReference* FindAICarType(const char* szName) const;
    VehicleReference* FindAIBusType(const char* szName) const;
    VehicleReference* FindAITrolleyBusType(const char* szName) const;
    VehicleReference* FindAITruckType(const char* szName) const;
    VehicleReference* FindAIStreetCarType(const char* szName) const;
    VehicleReference* FindAICableCarType(const char* szName) const;
    // Kinds outside 1 to 5 search the cars.
    VehicleReference* FindAIVehicleType(int kind, const char* szName) const;
    PlayerVehicle* FindPlayerVehicle(const char* szTypeName) const;
    // The passengers' ground test: the first passenger-carrying section that holds the point.
    VehicleBase* FindVehicleAtPoint(const glm::vec3& point) const;

    std::vector<std::unique_ptr<PlayerVehicle>> m_PlayerVehicles;
    std::vector<VehicleBase*> m_LiveVehicles; // not owned
    std::array<TypeList, PLAYER_KIND_COUNT> m_PlayerTypes;
    std::array<TypeList, AI_KIND_COUNT> m_AITypes;
    std::vector<std::unique_ptr<IBISMessage>> m_IBISMessages; // player messages first
    std::unique_ptr<TiXmlDocument> m_pIBISStrings;            // Strings\IBIS\Strings.xml

private:
    struct TypeListSource;

    void LoadVehicleList(const TypeListSource& source, TypeList& list);
    void ReadIBISSection(const TiXmlDocument& doc, const char* szSection, bool bPlayerMessages);
};
