// What the headless back-end recorded of this frame's drawing, for tests to read.
#pragma once

#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/core/VBackend.h"

#include <algorithm>

inline VHeadlessBackend& Headless()
{
    // Tests always run headless (SOLVARA_VIDEO=headless).
    return static_cast<VHeadlessBackend&>(VBackend::Current());
}

inline int CountDrawRecords(VDrawRecord::Kind eKind)
{
    const std::vector<VDrawRecord>& records = Headless().GetDrawRecords();
    return int(std::count_if(records.begin(), records.end(),
                             [eKind](const VDrawRecord& r) { return r.m_eKind == eKind; }));
}
