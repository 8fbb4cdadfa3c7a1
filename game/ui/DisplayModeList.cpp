/*
 * Reduces the adapter's modes to a list of distinct sizes, whose indices Find and Step work with.
 */
#include "game/ui/DisplayModeList.h"

#include "engine/core/VVideo.h"
#include "game/ui/SettingNames.h"

#include <algorithm>

void DisplayModeList::Build(const std::vector<VVideoMode>& adapterModes)
{
    m_modes.clear();
    for (const VVideoMode& mode : adapterModes) {
        const DisplayMode size{mode.m_iXRes, mode.m_iYRes};
        // Looking the size up in the list built so far drops repeats: 1920 x 1080 listed twice
        // gives one entry, while 1280 x 600 fails on its height.
        if (size.width >= MIN_WIDTH && size.height >= MIN_HEIGHT && Find(size.width, size.height) < 0)
            m_modes.push_back(size);
    }
}

int DisplayModeList::Find(int iWidth, int iHeight) const
{
    const auto found = std::find(m_modes.begin(), m_modes.end(), DisplayMode{iWidth, iHeight});
    return found == m_modes.end() ? -1 : int(found - m_modes.begin());
}

int DisplayModeList::Step(int iIndex, int iButtonMask) const
{
    return SettingNames::Step(iIndex, int(m_modes.size()), iButtonMask);
}
