/*
 * Reads what the vehicle records share: the common values, the cameras, the components and the
 * sounds. A derived record's Load calls the three protected steps with its own reader kind,
 * component kinds and sound names. The record owns its camera settings and the pool in which its
 * components live; cameraSettings and components only point into them.
 */
#include "game/vehicles/data/VehicleBaseData.h"

#include "engine/base/VMessageLog.h"
#include "game/vehicles/data/VehicleCameraSettings.h"
#include "game/vehicles/data/VehicleComponentKind.h"
#include "game/vehicles/data/VehicleSoundData.h"

VehicleBaseData::VehicleBaseData(std::string path) : m_path(std::move(path)) {}

// Defined here, where VehicleCameraSettings is complete and can be destroyed.
VehicleBaseData::~VehicleBaseData() = default;

void VehicleBaseData::Unload()
{
    static_cast<VehicleBaseFields&>(*this) = VehicleBaseFields();
    // Null tells that no cameras are loaded; the settings object behind it is reset but kept for
    // the next Load.
    cameraSettings = nullptr;
    if (m_pCameraRecord)
        *m_pCameraRecord = VehicleCameraSettings();
    // The list holds pointers to objects of the pool, so it is emptied before the pool releases
    // them.
    components.clear();
    m_componentPool.ReleaseAll();
}

void VehicleBaseData::ReadCommon(const VehicleDefinitionFile& file)
{
    TiXmlElement* general = file.Section("general");
    XMLHelper::Exchange_VString(general, "category", category, false);
    XMLHelper::Exchange_Int(general, "vehicleNumber", vehicleNumber, false);
    XMLHelper::Exchange_Bool(file.Section("transportVehicle"), "value", transportVehicle, false);
    file.ReadInRange(file.Section("mass"), "mass", mass, VehicleDefinitionFile::LEAST_MASS,
                     VehicleDefinitionFile::MOST_MASS);
    XMLHelper::Exchange_Bool(file.Section("properties"), "controllable", controllable, false);
}

void VehicleBaseData::ReadCameras(const VehicleDefinitionFile& file, VehicleDefinitionFile::Reader reader)
{
    TiXmlElement* cameras = file.Section("cameras");
    if (!cameras)
        return;
    if (!m_pCameraRecord)
        m_pCameraRecord = std::make_unique<VehicleCameraSettings>();
    cameraSettings = m_pCameraRecord.get();
    cameraSettings->ReadLimits(cameras);
    // Counted anew for each file, since the count takes part in choosing a chassis camera's slot.
    numChassisCameras = 0;
    bool bCockpitRead = false;
    for (TiXmlElement* camera = cameras->FirstChildElement("camera"); camera;
         camera = camera->NextSiblingElement("camera"))
        ReadCamera(file, reader, camera, bCockpitRead);
}

void VehicleBaseData::ReadCamera(const VehicleDefinitionFile& file, VehicleDefinitionFile::Reader reader,
                                 TiXmlElement* pCamera, bool& bCockpitRead)
{
    const std::string type = VehicleDefinitionFile::Text(pCamera, "type");
    bool bKnown = true;
    // The count passed is that of the chassis cameras already read, so it may only grow after the
    // slot is chosen.
    const int slot = VehicleCameraSettings::SlotForType(type, reader, numChassisCameras, bKnown);
    if (slot < 0)
        return;
    // An unknown type would land on the cockpit view and spoil the driver's seat.
    if (!bKnown && bCockpitRead) {
        VMessageLog::Warning("%s - unknown camera type \"%s\" ignored, it would replace the cockpit view: %s",
                             file.GetOwner(), type.c_str(), file.GetPath().c_str());
        return;
    }
    // Only a known type sets the flag. An unknown camera before the cockpit's is still read, and
    // the real cockpit camera can follow it; one after it is ignored.
    bCockpitRead = bCockpitRead || (bKnown && slot == VehicleCameraSettings::COCKPIT_SLOT);
    if (VehicleCameraSettings::IsChassis(type))
        ++numChassisCameras;
    cameraSettings->ReadSlot(pCamera, slot);
}

void VehicleBaseData::ReadComponentsAndSounds(const VehicleDefinitionFile& file,
                                              std::span<const VehicleComponentKind> kinds,
                                              std::span<VehicleSoundData> sounds,
                                              std::span<const char* const> soundTypes)
{
    // Without a components section the method ends here, and the sounds are not read either.
    TiXmlElement* list = file.Section("components");
    if (!list)
        return;
    const int count = VehicleDefinitionFile::Count(list, "numComponents");
    VehicleDefinitionFile::ForEachEntry(list, "component", count, [&](int, TiXmlElement* component) {
        const VehicleComponentKind* kind =
            VehicleComponentKind::Find(kinds, VehicleDefinitionFile::Text(component, "name"));
        // A name that matches none of the kinds is passed over. Otherwise the kind takes an object
        // from the pool for the entry's data, and only its address goes into the list.
        if (kind)
            components.push_back(&kind->take(m_componentPool, component->FirstChildElement("data")));
    });
    VehicleSoundData::ReadSounds(file.Section("sounds"), sounds, soundTypes);
}
