/*
 * Picks "gl" or "headless" from the display variables, with the environment read in one method and
 * the rule applied in another.
 */
#include "engine/backend/gl/VBackendChoice.h"

#include <cstdlib>
#include <string_view>

namespace {

bool IsSet(const char* szValue)
{
    return szValue && *szValue;
}

} // namespace

const char* VBackendChoice::Choose(const char* szDisplay, const char* szWaylandDisplay, const char* szVideo)
{
    // Only the exact word "headless" counts; another value leaves the decision to the displays.
    if (IsSet(szVideo) && std::string_view(szVideo) == "headless")
        return "headless";
    return IsSet(szDisplay) || IsSet(szWaylandDisplay) ? "gl" : "headless";
}

const char* VBackendChoice::FromEnvironment()
{
    return Choose(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SOLVARA_VIDEO"));
}
