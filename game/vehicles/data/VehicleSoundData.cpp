/*
 * Distributes the "sound" entries of a section over a fixed array of slots. The position of an
 * entry's type in types is also its slot index, so slots must be at least as long as types.
 */
#include "game/vehicles/data/VehicleSoundData.h"

#include "engine/base/VStringUtil.h"
#include "game/vehicles/data/VehicleDefinitionFile.h"

#include <algorithm>

void VehicleSoundData::ReadSounds(TiXmlElement* pSounds, std::span<VehicleSoundData> slots,
                                  std::span<const char* const> types)
{
    const int count = VehicleDefinitionFile::Count(pSounds, "numSounds");
    // Entries of unknown type use up the count too: with numSounds 2, a third "sound" is not
    // visited even if the first was skipped.
    VehicleDefinitionFile::ForEachEntry(pSounds, "sound", count, [&](int, TiXmlElement* sound) {
        const std::string type = VehicleDefinitionFile::Text(sound, "type");
        const auto found = std::find_if(types.begin(), types.end(), [&](const char* name) {
            return VStringUtil::EqualsNoCase(type, name);
        });
        if (found == types.end())
            return;
        VehicleSoundData& slot = slots[size_t(found - types.begin())];
        // A repeated type overwrites only the attributes it carries; the others keep the earlier
        // entry's values.
        XMLHelper::Exchange_VString(sound, "soundname", slot.soundname, false);
        XMLHelper::Exchange_Float(sound, "minDistance", slot.minDistance, false);
        XMLHelper::Exchange_Float(sound, "maxDistance", slot.maxDistance, false);
        XMLHelper::Exchange_Bool(sound, "looping", slot.looping, false);
        XMLHelper::Exchange_VString(sound, "positionNode", slot.positionNode, false);
    });
}
