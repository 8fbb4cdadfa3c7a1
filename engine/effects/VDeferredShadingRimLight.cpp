/*
 * Registers the rim light's type with its post-processor base; the strength is handled inline in
 * the class.
 */
#include "engine/effects/VDeferredShadingRimLight.h"

V_IMPLEMENT_TYPE(VDeferredShadingRimLight, VPostProcessingBaseComponent)
