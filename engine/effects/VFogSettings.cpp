/*
 * Provides the one fog settings object, created on the first call to Instance and shared by all
 * callers.
 */
#include "engine/effects/VFogSettings.h"

VFogSettings& VFogSettings::Instance()
{
    static VFogSettings settings;
    return settings;
}
