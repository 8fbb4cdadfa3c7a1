// The engine-wide answers that files of the engine's own formats are checked against.
#pragma once

#include <cstdint>

class VArchive;

class Vision
{
public:
    // Written first into every archive the game writes.
    static int32_t GetArchiveVersion();
    // True when the archive's loading version is one this engine reads (1 up to its own).
    static bool IsValidArchive(const VArchive& archive);
};
