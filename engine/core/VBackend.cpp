#include "engine/core/VBackend.h"

#include "engine/backend/headless/VHeadlessBackend.h"

VBackend& VBackend::Current()
{
    // The window back-end is not there yet, so every display runs headless for now.
    static VHeadlessBackend headless;
    return headless;
}
