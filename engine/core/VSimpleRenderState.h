// How a 2-D primitive or a screen mask is blended.
#pragma once

enum class VIS_TransparencyType
{
    None,
    Alpha,
    Additive, // particles only
};

struct VSimpleRenderState_t
{
    static constexpr unsigned FLAG_NO_DEPTH_TEST = 0x1;
    static constexpr unsigned FLAG_NO_DEPTH_WRITE = 0x2;

    VIS_TransparencyType m_eTransparency = VIS_TransparencyType::None;
    unsigned m_iFlags = FLAG_NO_DEPTH_TEST | FLAG_NO_DEPTH_WRITE;
};
