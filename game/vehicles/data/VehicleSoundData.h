// One sound slot of a vehicle type: the file and how it is placed. All three definition records
// keep a fixed array of them, indexed by their own table of sound types.
#pragma once

#include <span>
#include <string>

class TiXmlElement;

struct VehicleSoundData
{
    std::string soundname; // empty: the type has no sound of this kind
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    bool looping = false;
    std::string positionNode;

    bool operator==(const VehicleSoundData&) const = default;

    // The "sounds" section: each "sound" whose "type" (any case) is in types fills the slot of its
    // index; a later sound of a type overwrites the earlier one, other types are skipped.
    static void ReadSounds(TiXmlElement* pSounds, std::span<VehicleSoundData> slots,
                           std::span<const char* const> types);
};
