/*
 * Gives a device its own render target and a private cursor for the dialogs painted there. The
 * constructor joins texture, render context and render loop and registers the context with the
 * manager, from which the destructor removes it. On each unpaused tick UpdateCursor sets the
 * cursor state, and UpdateCursorPos and GetButtonMask report that state as the user's input.
 */
#include "game/ui/MonitorGUIContext.h"

#include "engine/core/VObjectVectors.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/ui/MonitorRenderLoop.h"

#include <algorithm>

MonitorGUIContext::MonitorGUIContext(VisSurface_cl* pSurface) : m_spSurface(pSurface)
{
    VTextureManager& textures = VTextureManager::Instance();
    VTextureObject* pTexture = textures.CreateRenderableTexture("<Monitor>", TEXTURE_WIDTH, TEXTURE_HEIGHT);
    SetClientArea(float(TEXTURE_WIDTH), float(TEXTURE_HEIGHT));
    m_spRenderContext = new VisRenderContext_cl();
    m_spRenderContext->SetRenderTarget(0, pTexture);
    m_spRenderContext->SetDepthStencilTarget(
        textures.CreateRenderableTexture("<MonitorDS>", TEXTURE_WIDTH, TEXTURE_HEIGHT));
    m_spRenderContext->SetRenderLoop(new MonitorRenderLoop());
    VisRenderContextManager::Instance().AddContext(m_spRenderContext.GetPtr());
    SetRenderContext(m_spRenderContext.GetPtr());
    // Without a surface the texture is still painted and can be had through GetTexture.
    if (m_spSurface)
        m_spSurface->SetBaseTexture(pTexture);
}

MonitorGUIContext::~MonitorGUIContext()
{
    VisRenderContextManager::Instance().RemoveContext(m_spRenderContext.GetPtr());
}

VTextureObject* MonitorGUIContext::GetTexture() const
{
    return m_spRenderContext->GetRenderTarget(0);
}

void MonitorGUIContext::SetCursorPos(float x, float y)
{
    // Kept here as well as in the base, because UpdateCursorPos reports these two members.
    m_fCursorX = x;
    m_fCursorY = y;
    IVGUIContext::SetCursorPos(x, y);
}

void MonitorGUIContext::OnTickFunction(float fTimeDiff)
{
    // During a pause the cursor keeps its position and its active state from the last running
    // tick, while the base class still ticks.
    if (!GameManager::Instance().IsPaused())
        UpdateCursor();
    IVGUIContext::OnTickFunction(fTimeDiff);
}

bool MonitorGUIContext::IsCameraNear() const
{
    const VisBaseEntity_cl* pOwner = m_owner.Get();
    return pOwner && glm::distance(CameraOf().position, PositionOf(*pOwner)) <= ACTIVATION_DISTANCE;
}

void MonitorGUIContext::UpdateCursor()
{
    // Cleared first, so that the early return below leaves the mouse buttons masked.
    m_bCursorActive = false;
    if (!IsCameraNear())
        return;
    if (m_bMouseControl) {
        // The input manager's vertical value already carries the player's invert setting;
        // turning it round again here would undo it.
        const InputManager& input = InputManager::Instance();
        // The mouse value is subtracted: from x = 500, a value of 10 moves the cursor to 450. The
        // clamp holds it between 0 and the texture size, both included.
        m_fCursorX = std::clamp(m_fCursorX - CURSOR_SPEED * input.GetMouseX(), 0.0f, float(TEXTURE_WIDTH));
        m_fCursorY = std::clamp(m_fCursorY - CURSOR_SPEED * input.GetMouseY(), 0.0f, float(TEXTURE_HEIGHT));
    }
    // Nearness alone activates the cursor; without mouse control it stays where it was last set.
    m_bCursorActive = true;
}

void MonitorGUIContext::UpdateCursorPos(VGUIUserInfo_t& user)
{
    user.m_fMouseX = m_fCursorX;
    user.m_fMouseY = m_fCursorY;
}

int MonitorGUIContext::GetButtonMask(VGUIUserInfo_t& user)
{
    return m_bCursorActive ? IVGUIContext::GetButtonMask(user) : 0;
}

void MonitorGUIContext::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // While another camera has taken over the view the cab's devices neither draw nor listen.
    if ((GameManager::Instance().m_iFlags & GameManager::FLAG_CAMERA_REPLACED) != 0)
        return;
    IVGUIContext::OnHandleCallback(pData);
}
