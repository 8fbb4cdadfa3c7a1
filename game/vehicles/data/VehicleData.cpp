/*
 * Fills a road vehicle's record from its definition file, section by section, and follows an
 * articulated vehicle into its trailer's file, which is loaded by the same code as a full record
 * of its own. The chain of files being read is passed down through that recursion and ends it when
 * a file comes up again. Some sections depend on earlier ones: the resistance needs the category
 * and the truck flag, and the motor's lists need the number of gears. Unload puts the values back
 * but keeps the trailer's objects allocated, so that the next Load refills them at the same
 * addresses.
 */
#include "game/vehicles/data/VehicleData.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "game/vehicles/data/VehicleComponentKind.h"
#include "game/vehicles/data/VehicleTrailerData.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

constexpr const char* OWNER = "VehicleData";

// Built at compile time by putting each name of RoadSound::TYPES at its slot number, so the order
// of that table does not matter. A slot that no entry names stays null, and a slot number beyond
// SOUND_COUNT fails to compile.
constexpr std::array<const char*, VehicleDataFields::SOUND_COUNT> SOUND_TYPES = [] {
    std::array<const char*, VehicleDataFields::SOUND_COUNT> names = {};
    for (const RoadSound::TypeName& sound : RoadSound::TYPES)
        names[sound.type] = sound.name;
    return names;
}();

using Fields = VehicleDefinitionFile::FloatAttribute<VehicleDataFields>;
constexpr Fields PRESSURE[] = {
    {"doorConsumption", &VehicleDataFields::doorConsumption},
    {"kneelingConsumption", &VehicleDataFields::kneelingConsumption},
    {"brakeConsumption", &VehicleDataFields::brakeConsumption},
    {"continuousBrakeConsumption", &VehicleDataFields::continuousBrakeConsumption},
    {"minDoorPressure", &VehicleDataFields::minDoorPressure},
    {"minKneelingPressure", &VehicleDataFields::minKneelingPressure},
    {"compressorPressure", &VehicleDataFields::compressorPressure},
    {"maxCompressorPressure", &VehicleDataFields::maxCompressorPressure},
    {"minCompressorPressure", &VehicleDataFields::minCompressorPressure},
    {"maxBrakePressure", &VehicleDataFields::maxBrakePressure},
    {"minBrakeReleasePressure", &VehicleDataFields::minBrakeReleasePressure},
};
constexpr Fields STEERING[] = {
    {"maxSteerAngle", &VehicleDataFields::maxSteerAngle},
    {"maxReverseSteerAngle", &VehicleDataFields::maxReverseSteerAngle},
    {"steeringTime", &VehicleDataFields::steeringTime},
    {"backSteeringTime", &VehicleDataFields::backSteeringTime},
};

using Fuel = VehicleDefinitionFile::FloatAttribute<VehicleDataFields::Fuel>;
constexpr Fuel FUEL[] = {
    {"capacity", &VehicleDataFields::Fuel::capacity},
    {"stand", &VehicleDataFields::Fuel::stand},
    {"drive", &VehicleDataFields::Fuel::drive},
};
using Battery = VehicleDefinitionFile::FloatAttribute<VehicleDataFields::Battery>;
constexpr Battery BATTERY[] = {
    {"capacity", &VehicleDataFields::Battery::capacity},
    {"stand", &VehicleDataFields::Battery::stand},
    {"drive", &VehicleDataFields::Battery::drive},
    {"refill", &VehicleDataFields::Battery::refill},
};

// The engine and drive train as real road vehicles have them: an axle ratio of 1 to 20, an engine
// that turns 500 to 10,000 rpm with up to 20,000 N m, gears of 0.1 to 20 either way, and a
// torque per driven wheel (the AI's, and the brakes') of up to 100,000 N m.
constexpr float MOST_RPM = 10000.0f;
// Bounds the engine's maxTorque as well as the three braking torques in BRAKE.
constexpr float MOST_WHEEL_TORQUE = 100000.0f;
constexpr float MOST_ENGINE_TORQUE = 20000.0f;
constexpr float MOST_GEAR_RATIO = 20.0f;
// Keeps a gear's ratio away from zero in both directions.
constexpr float LEAST_GEAR_RATIO = 0.1f;
using Ranged = VehicleDefinitionFile::RangedFloat<VehicleDataFields>;
constexpr Ranged MOTOR[] = {
    {"minRpm", &VehicleDataFields::minRpm, 0.0f, MOST_RPM},
    {"maxRpm", &VehicleDataFields::maxRpm, 500.0f, MOST_RPM},
    {"differentialRatio", &VehicleDataFields::differentialRatio, 1.0f, MOST_GEAR_RATIO},
};
// One row per value of a point: the first is checked as rpm, the second as torque. A point of 1200
// and 900 has 1200 checked against 0 to 10,000 and 900 against 0 to 20,000.
constexpr float TORQUE_POINT[][2] = {{0.0f, MOST_RPM}, {0.0f, MOST_ENGINE_TORQUE}};
constexpr float FORWARD_GEAR[][2] = {{LEAST_GEAR_RATIO, MOST_GEAR_RATIO}};
// Backward ratios are negative in the file. The lower bound comes first, so the pair runs from -20
// to -0.1.
constexpr float BACKWARD_GEAR[][2] = {{-MOST_GEAR_RATIO, -LEAST_GEAR_RATIO}};
// The brakes: the pedal's, the parking brake's and the retarder's torque, as the AI's torque;
// the speeds in m/s below which the four braking sounds play, up to a motorway's.
constexpr Ranged BRAKE[] = {
    {"maxBrake", &VehicleDataFields::maxBrake, 0.0f, MOST_WHEEL_TORQUE},
    {"maxHandBrake", &VehicleDataFields::maxHandBrake, 0.0f, MOST_WHEEL_TORQUE},
    {"retarderBrake", &VehicleDataFields::retarderBrake, 0.0f, MOST_WHEEL_TORQUE},
};
constexpr float BRAKE_SPEED[][2] = {{0.0f, 50.0f}};

// The same file named two ways ("Buses\\Bus.xml", "buses/./BUS.xml") is the same link in the chain.
std::string ChainKey(const std::string& path)
{
    // lexically_normal works on the text alone and folds the "." and ".." parts; lower-casing then
    // removes differences of case. The key serves only for comparing, and the file itself is
    // opened by m_path.
    const std::filesystem::path native(VFileManager::ToNativePath(path));
    return VStringUtil::ToLower(native.lexically_normal().string());
}

// Far more than any vehicle has; the arrays are made before their entries are read, so a count
// beyond them is a damaged file, not a vehicle.
constexpr int MAX_TIRES = 64;
// Applied to the forward and the backward gears separately.
constexpr int MAX_GEARS = 64;

// Only the upper end is limited: 70 tires become 64 with a warning, while zero and negative counts
// come back unchanged, so the callers test for those first.
int LimitedCount(int count, int limit, const char* szName, const std::string& path)
{
    if (count <= limit)
        return count;
    VMessageLog::Warning("%s - %s %d is more than %d, read as %d: %s", OWNER, szName, count, limit, limit,
                         path.c_str());
    return limit;
}

// count entries of the list, or none when the list has another length or no count.
void ReadList(TiXmlElement* e, const char* szName, std::vector<float>& values, int count)
{
    // The list gets its full length whatever the file holds: with six gears and no such attribute
    // it is six zeros, so that one gear index fits every list. The max keeps a negative count from
    // turning into a huge size_t.
    values.assign(size_t(std::max(count, 0)), 0.0f);
    if (count > 0)
        XMLHelper::Exchange_Floats(e, szName, values.data(), count, false);
}

} // namespace

std::span<const char* const> VehicleData::SoundTypes()
{
    return SOUND_TYPES;
}

VehicleData::VehicleData(std::string path) : VehicleBaseData(std::move(path)) {}

// Defined here because the header only declares VehicleTrailerData, and the unique_ptr needs the
// complete type to delete it.
VehicleData::~VehicleData() = default;

// Only the outermost vehicle starts a chain. A trailer is loaded through the other overload, so
// that it sees the files above it.
void VehicleData::Load()
{
    Chain chain;
    Load(chain);
}

void VehicleData::Unload()
{
    VehicleBaseData::Unload();
    // The cast limits the assignment to the fields part. The path, the two trailer pointers and
    // the objects that own the trailer's records are not touched by it.
    static_cast<VehicleDataFields&>(*this) = VehicleDataFields();
    trailerData = nullptr;
    // Assigned in place instead of being freed, so a pointer a vehicle holds to the articulation
    // stays valid.
    if (m_pTrailerRecord)
        *m_pTrailerRecord = VehicleTrailerData();
    // Has to run before the pointer is cleared below. It goes down the whole chain of trailers,
    // since each record unloads its own; m_pTrailerDefinition still owns the object afterwards.
    if (trailer)
        trailer->Unload();
    trailer = nullptr;
}

// The key goes in before anything is read, so that a file naming itself as its trailer is already
// in the chain when LoadTrailer looks. The pop at the end leaves the chain as the caller passed
// it.
void VehicleData::Load(Chain& chain)
{
    chain.push_back(ChainKey(m_path));
    const VehicleDefinitionFile file(m_path, OWNER);
    ReadCommon(file);
    XMLHelper::Exchange_VString(file.Section("general"), "trolleyRoute", trolleyRoute, false);
    XMLHelper::Exchange_Bool(file.Section("truck"), "value", truck, false);
    // A file that cannot be read leaves even the kind unknown: the record keeps every default.
    if (file.IsOpen())
        resistance = VehicleResistanceData::OfKind(category, truck);
    // Has to follow OfKind, which replaces the whole resistance record and itself needs the
    // category and the truck flag: in the other order the file's own figures would be overwritten
    // by those of the kind.
    resistance.Read(file.Section("resistance"), OWNER, m_path);
    ReadArticulation(file, file.Section("articulated"), chain);
    ReadTires(file, file.Section("tires"));
    TiXmlElement* steeringWheel = file.Section("steeringwheel");
    XMLHelper::Exchange_VString(steeringWheel, "name", steeringWheelName, false);
    XMLHelper::Exchange_Float(steeringWheel, "maxAngle", maxAngle, false);
    ReadEngine(file, file.Section("engine"));
    ReadBrake(file, file.Section("brake"));
    VehicleDefinitionFile::ReadFloats(file.Section("steering"), *this, STEERING);
    // Reads three of the four elements, all against the one range; the fourth is not part of the
    // list.
    file.ReadListInRange(file.Section("mass"), "massCenterOffset", massCenterOffset, 3,
                         VehicleDefinitionFile::BODY_POINT, 1);
    XMLHelper::Exchange_Int(file.Section("passengers"), "maxPassengers", maxPassengers, false);
    ReadCameras(file, VehicleDefinitionFile::Reader::Road);
    ReadConsumption(file);
    ReadComponentsAndSounds(file, VehicleComponentKind::Road(), sounds, SOUND_TYPES);
    chain.pop_back();
}

void VehicleData::ReadArticulation(const VehicleDefinitionFile& file, TiXmlElement* pArticulated,
                                   Chain& chain)
{
    XMLHelper::Exchange_Bool(pArticulated, "hasTrailer", hasTrailer, false);
    // Both trailer pointers then stay null, as construction and Unload leave them, even if an
    // earlier load made the objects.
    if (!hasTrailer)
        return;
    // Made at the first load that needs it and kept from then on. After an Unload it is back at
    // its construction values, so a reload starts from the same defaults as a first load.
    if (!m_pTrailerRecord)
        m_pTrailerRecord = std::make_unique<VehicleTrailerData>();
    trailerData = m_pTrailerRecord.get();
    // Must come before LoadTrailer, which takes the trailer's path from the configName read here.
    trailerData->Read(file, pArticulated);
    LoadTrailer(chain);
}

void VehicleData::LoadTrailer(Chain& chain)
{
    if (m_pTrailerDefinition) {
        // The existing object gets the new path instead of being replaced: a reloaded file may
        // name another trailer, and vehicles may still point at this definition.
        m_pTrailerDefinition->m_path = trailerData->configName;
    } else {
        m_pTrailerDefinition = std::make_unique<VehicleData>(trailerData->configName);
    }
    // Set before the check below, so with hasTrailer the pointer is not null even when the
    // trailer's file is left unread.
    trailer = m_pTrailerDefinition.get();
    // A file that names itself or a vehicle it trails would be read for ever.
    if (std::find(chain.begin(), chain.end(), ChainKey(trailer->m_path)) != chain.end()) {
        // If a.xml trails b.xml and b.xml trails a.xml, the chain holds both keys when a.xml comes
        // up the second time. That third record is not loaded, so it has no trailer of its own and
        // the recursion ends there.
        VMessageLog::Warning("%s - trailer file already being read, its trailer keeps the defaults: %s",
                             OWNER, trailer->m_path.c_str());
        return;
    }
    trailer->Load(chain);
}

void VehicleData::ReadTires(const VehicleDefinitionFile& file, TiXmlElement* pTires)
{
    XMLHelper::Exchange_Int(pTires, "numTires", numTires, false);
    if (numTires <= 0)
        return;
    numTires = LimitedCount(numTires, MAX_TIRES, "numTires", m_path);
    // Sized to the count before the entries are read, because the lambda writes by index. A
    // counted tire without an element keeps the construction values of VehicleTireData.
    tires.assign(size_t(numTires), VehicleTireData());
    VehicleDefinitionFile::ForEachEntry(
        pTires, "tire", numTires, [&](int i, TiXmlElement* tire) { tires[size_t(i)].Read(file, tire); });
}

// Without an "engine" section the gear counts stay 0 and the per-gear lists stay empty.
void VehicleData::ReadEngine(const VehicleDefinitionFile& file, TiXmlElement* pEngine)
{
    if (!pEngine)
        return;
    TiXmlElement* general = pEngine->FirstChildElement("general");
    XMLHelper::Exchange_Float(general, "maxSpeed", maxSpeed, false);
    XMLHelper::Exchange_Float(general, "maxBackwardSpeed", maxBackwardSpeed, false);
    XMLHelper::Exchange_Float(general, "acceleration", acceleration, false);
    file.ReadInRange(general, "maxTorque", maxTorque, 0.0f, MOST_WHEEL_TORQUE);
    ReadGears(file, pEngine->FirstChildElement("gears"));
    // The motor's lists have one entry per forward gear, so they wait for the gears.
    ReadMotor(file, pEngine->FirstChildElement("motor"));
}

// Each count is read into a local and stored only when it is positive, so a missing, zero or
// negative one leaves the member at 0 and its lists empty. The stored count is the limited one and
// matches the length of the lists: 80 in the file gives 64 for both.
void VehicleData::ReadGears(const VehicleDefinitionFile& file, TiXmlElement* pGears)
{
    XMLHelper::Exchange_Bool(pGears, "automatic", automatic, false);
    int count = 0;
    if (XMLHelper::Exchange_Int(pGears, "numForwardGears", count, false) && count > 0) {
        numForwardGears = count = LimitedCount(count, MAX_GEARS, "numForwardGears", m_path);
        // Has to come before the read, which writes straight into the vector's storage.
        forwardGears.assign(size_t(count), 0.0f);
        file.ReadListInRange(pGears, "forwardGears", forwardGears.data(), count, FORWARD_GEAR, 1);
        ReadList(pGears, "pitchStart", pitchStart, count);
        ReadList(pGears, "pitchRange", pitchRange, count);
    }
    count = 0;
    // Backward gears have ratios only; the pitch and rpm lists are sized by the forward gears.
    if (XMLHelper::Exchange_Int(pGears, "numBackwardGears", count, false) && count > 0) {
        numBackwardGears = count = LimitedCount(count, MAX_GEARS, "numBackwardGears", m_path);
        backwardGears.assign(size_t(count), 0.0f);
        file.ReadListInRange(pGears, "backwardGears", backwardGears.data(), count, BACKWARD_GEAR, 1);
    }
}

void VehicleData::ReadMotor(const VehicleDefinitionFile& file, TiXmlElement* pMotor)
{
    // Sized by the gears even without a motor element, so no gear indexes past them.
    ReadList(pMotor, "minRpmToGearDown", minRpmToGearDown, numForwardGears);
    ReadList(pMotor, "maxRpmToGearUp", maxRpmToGearUp, numForwardGears);
    file.ReadFloatsInRange(pMotor, *this, MOTOR);
    // Each curve attribute is a single point of two values, rpm and torque, and each value has its
    // own row of limits.
    file.ReadListInRange(pMotor, "torqueCurve1", torqueCurve1, 2, TORQUE_POINT, 2);
    file.ReadListInRange(pMotor, "torqueCurve2", torqueCurve2, 2, TORQUE_POINT, 2);
}

void VehicleData::ReadBrake(const VehicleDefinitionFile& file, TiXmlElement* pBrake)
{
    file.ReadFloatsInRange(pBrake, *this, BRAKE);
    XMLHelper::Exchange_Bool(pBrake, "busStopBrake", busStopBrake, false);
    // All three speeds are checked against the single range of 0 to 50.
    file.ReadListInRange(pBrake, "brakeSpeed", brakeSpeed, 3, BRAKE_SPEED, 1);
}

// Fuel and battery are structs of their own with attribute names in common, such as "capacity", so
// each has its own table and target; the pressure values go straight into the record. No ranges
// are given for these values, unlike those of the motor and the brakes.
void VehicleData::ReadConsumption(const VehicleDefinitionFile& file)
{
    VehicleDefinitionFile::ReadFloats(file.Section("fuelConsumption"), fuel, FUEL);
    VehicleDefinitionFile::ReadFloats(file.Section("batteryConsumption"), battery, BATTERY);
    VehicleDefinitionFile::ReadFloats(file.Section("pressure"), *this, PRESSURE);
}
