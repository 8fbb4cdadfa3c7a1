#include "engine/core/VBackend.h"

#include "engine/backend/gl/VBackendChoice.h"
#include "engine/backend/gl/VGLBackend.h"
#include "engine/backend/headless/VHeadlessBackend.h"

#include <string_view>

VBackend& VBackend::Current()
{
    static VHeadlessBackend headless;
    static VGLBackend gl(headless);
    static const bool bWindowed = std::string_view(VBackendChoice::FromEnvironment()) == "gl";
    // A window that failed to open leaves the rest of the run to the headless back-end.
    if (bWindowed && !gl.HasFailed())
        return gl;
    return headless;
}
