/*
 * Gives a film window's loop its size and loads a noise texture, which the loop's smart pointer
 * holds while it lives.
 */
#include "game/environment/VFilmRenderLoop.h"

#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"

V_IMPLEMENT_TYPE(VFilmRenderLoop, IVisRenderLoop_cl)

VFilmRenderLoop::VFilmRenderLoop(int iWidth, int iHeight)
    : m_iWidth(iWidth), m_iHeight(iHeight),
      m_spNoiseTexture(VTextureManager::Instance().Load2DTextureFromFile("\\RGBANoise256.dds"))
{
}

VFilmRenderLoop::~VFilmRenderLoop() = default;
