/*
 * Passes the type tag to the base; derived classes supply the views.
 */
#include "game/core/camera/CombinedCamera.h"

#include "engine/base/VFourCC.h"

CombinedCamera::CombinedCamera() : Camera(VFourCC("COMB")) {}

CombinedCamera::~CombinedCamera() = default;
