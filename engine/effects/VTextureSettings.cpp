/*
 * Holds the one settings object, built on first use.
 */
#include "engine/effects/VTextureSettings.h"

VTextureSettings& VTextureSettings::Instance()
{
    static VTextureSettings settings;
    return settings;
}
