// The part every vehicle type's definition record shares: what it is, its mass and top speed, its
// camera views and its components. One record per type, loaded by the vehicle manager and read by
// every vehicle of the type; the console's reload unloads and loads it in place while they live.
#pragma once

#include "game/vehicles/data/VehicleComponentPool.h"
#include "game/vehicles/data/VehicleDefinitionFile.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class VehicleCameraSettings;
struct VehicleComponentKind;
struct VehicleSoundData;

// The fields with their construction values, so that unloading is one assignment.
struct VehicleBaseFields
{
    std::string category;
    int vehicleNumber = 0;
    int numChassisCameras = 0; // "chassis" cameras read
    float mass = 0.0f;
    float massCenterOffset[4] = {0, 0, 0, 1}; // road vehicles only
    float maxSpeed = 0.0f;                    // km/h
    bool controllable = false;
    bool transportVehicle = false;

    bool operator==(const VehicleBaseFields&) const = default;
};

class VehicleBaseData : public VehicleBaseFields
{
public:
    explicit VehicleBaseData(std::string path);
    virtual ~VehicleBaseData();
    VehicleBaseData(const VehicleBaseData&) = delete;
    VehicleBaseData& operator=(const VehicleBaseData&) = delete;

    virtual void Load() = 0;
    // Back to the construction values, so that Load can run again. The camera settings and the
    // component records stay where they are for the vehicles that point at them, and the next
    // Load refills them.
    virtual void Unload();

    const std::string& GetPath() const { return m_path; }

    VehicleCameraSettings* cameraSettings = nullptr; // null while the file has no "cameras"
    std::vector<VehicleComponentData*> components;   // in file order; the records are the data's

protected:
    // "general", "transportVehicle", "mass" and "properties", as all three files have them.
    void ReadCommon(const VehicleDefinitionFile& file);
    void ReadCameras(const VehicleDefinitionFile& file, VehicleDefinitionFile::Reader reader);
    // Sounds only when the file has components, even none.
    void ReadComponentsAndSounds(const VehicleDefinitionFile& file,
                                 std::span<const VehicleComponentKind> kinds,
                                 std::span<VehicleSoundData> sounds, std::span<const char* const> soundTypes);

    std::string m_path;

private:
    void ReadCamera(const VehicleDefinitionFile& file, VehicleDefinitionFile::Reader reader,
                    TiXmlElement* pCamera, bool& bCockpitRead);

    std::unique_ptr<VehicleCameraSettings> m_pCameraRecord;
    VehicleComponentPool m_componentPool;
};
