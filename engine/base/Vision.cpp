#include "engine/base/Vision.h"

#include "engine/base/VArchive.h"

namespace {

// Raise when the byte form of an engine value changes; older versions stay readable.
constexpr int32_t kArchiveVersion = 1;
constexpr int32_t kOldestArchiveVersion = 1;

} // namespace

int32_t Vision::GetArchiveVersion()
{
    return kArchiveVersion;
}

bool Vision::IsValidArchive(const VArchive& archive)
{
    const int32_t iVersion = archive.GetLoadingVersion();
    return !archive.IsFailed() && iVersion >= kOldestArchiveVersion && iVersion <= kArchiveVersion;
}
