/*
 * Registers each mask in a shared list on construction and takes it out on destruction. The list
 * holds plain pointers and no references, so it never keeps a mask alive. The renderer's draw
 * order is worked out on request from order and creation number.
 */
#include "engine/core/VisScreenMask_cl.h"

#include <algorithm>

namespace {

// Never destroyed: masks held by statics of an unloading module are released after the
// engine's own statics are gone.
std::vector<VisScreenMask_cl*>& LiveMasks()
{
    static auto* masks = new std::vector<VisScreenMask_cl*>();
    return *masks;
}

unsigned g_nextCreation = 0;

} // namespace

VisScreenMask_cl::VisScreenMask_cl(const char* szTextureFile)
    : m_textureFile(szTextureFile ? szTextureFile : PLAIN_WHITE), m_iCreation(g_nextCreation++)
{
    LiveMasks().push_back(this);
}

VisScreenMask_cl::~VisScreenMask_cl()
{
    std::erase(LiveMasks(), this);
}

void VisScreenMask_cl::SetPos(float x, float y)
{
    m_x = x;
    m_y = y;
}

void VisScreenMask_cl::SetTargetSize(float w, float h)
{
    m_w = w;
    m_h = h;
}

std::vector<VisScreenMask_cl*> VisScreenMask_cl::GetMasksBackToFront()
{
    // Sorts a copy, leaving the live list alone. Hidden masks are included, so the caller has to
    // check IsVisible.
    std::vector<VisScreenMask_cl*> masks = LiveMasks();
    std::sort(masks.begin(), masks.end(), [](const VisScreenMask_cl* a, const VisScreenMask_cl* b) {
        if (a->m_iOrder != b->m_iOrder)
            return a->m_iOrder > b->m_iOrder;
        // Orders 1, 5, 1 in creation sequence are drawn second, third, first mask reversed within
        // equals: 5, then the later 1, then the earlier 1 on top.
        return a->m_iCreation > b->m_iCreation;
    });
    return masks;
}

int VisScreenMask_cl::GetMaskCount()
{
    return static_cast<int>(LiveMasks().size());
}
