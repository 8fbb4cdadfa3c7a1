// What the headless back-end recorded of this frame's drawing, for tests to read.
#pragma once

#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/core/VBackend.h"

#include <algorithm>
#include <string>
#include <vector>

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

// Whether this frame's drawing printed exactly this line of text.
inline bool DrewText(const std::string& text)
{
    const std::vector<VDrawRecord>& records = Headless().GetDrawRecords();
    return std::any_of(records.begin(), records.end(), [&text](const VDrawRecord& r) {
        return r.m_eKind == VDrawRecord::Kind::Text && r.m_sText == text;
    });
}
