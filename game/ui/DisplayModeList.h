// The screen sizes the graphics settings menu offers: the adapter's modes of at least 1024 x 720,
// each size once in the adapter's order, stepped through with the mouse buttons.
#pragma once

#include <vector>

struct VVideoMode;

struct DisplayMode
{
    int width = 0;
    int height = 0;
    bool operator==(const DisplayMode&) const = default;
};

class DisplayModeList
{
public:
    static constexpr int MIN_WIDTH = 1024;
    static constexpr int MIN_HEIGHT = 720;

    void Build(const std::vector<VVideoMode>& adapterModes);
    // The first entry of the size, or -1.
    int Find(int iWidth, int iHeight) const;
    // The next entry for the left button, the previous for the right, wrapping; else unchanged.
    int Step(int iIndex, int iButtonMask) const;

    const std::vector<DisplayMode>& GetModes() const { return m_modes; }
    bool IsEmpty() const { return m_modes.empty(); }

private:
    std::vector<DisplayMode> m_modes;
};
